#pragma once
// The steps every printed document repeats, written once: filling its layout,
// the copies dialog and its loop, the PDF save with its messages, and the
// company header of the layouts. The layouts themselves live beside the
// screens that fill them.
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QWidget;

namespace report {
class Band;
class Label;
class Picture;
class Report;
class Rule;
} // namespace report

namespace documents {

// Runs the screen's filling of its layout. Any failure shows the error
// `failure` (translated) and answers false.
bool fill(const std::function<void()>& fillLayout,
          const QString& failure = QStringLiteral("Erro ao montar arquivo PDF"));

// The copies dialog, then once per copy: print on the user's printer when
// the dialog answered "Print", or the preview (once: the dialog answers one
// copy) when it answered "Preview"; "Cancela" prints nothing. `savePdf`
// gives the preview its save button. Answers the number of jobs printed;
// `made`, when given, receives the copies that actually came out, the
// preview counting as one.
int printCopies(const report::Report& report, QWidget* owner = nullptr, std::function<void()> savePdf = {},
                int* made = nullptr);

// One job on the user's printer, without a dialog; a job the printer refused
// shows "Erro ao imprimir". True when it was printed.
bool printOnce(const report::Report& report);

// Shows the report in the modal preview.
void preview(const report::Report& report, QWidget* owner = nullptr, std::function<void()> savePdf = {});

// How a layout is saved as PDF. The proposed name is `prefix` +
// TiraPontuacao(`reference`) + ".pdf", reduced to a bare file name; a
// `folder` given is created when missing and opens the dialog.
struct PdfSave {
    QString prefix;
    QString reference;
    QString folder;
    QString title = QStringLiteral("Salvar como");        // translated
    QString filterWord = QStringLiteral("Arquivos");      // translated, then " PDF |*.PDF"
    QString fillFailure = QStringLiteral("Erro ao montar arquivo PDF");
    QString writeFailure = QStringLiteral("Erro ao gerar PDF");
    // Run once the file is written, before the success message; a failure
    // there counts as a failed save.
    std::function<void()> written;
};

// The proposed file name of a save.
QString proposedName(const PdfSave& save);

// The folder the notices (billing and to clients) are saved in: the
// setting `documents/noticesFolder`, by default ~/KELMORA/AVISOS.
QString pastaAvisos();

// The save dialog; cancelled: nothing. Then the layout is filled (a failure
// shows `fillFailure`) and written to the chosen file: the information
// "Arquivo gerado com sucesso", or the error `writeFailure`. Answers the
// path written ("" when nothing was).
QString savePdf(const report::Report& report, const PdfSave& save, const std::function<void()>& fillLayout,
                QWidget* owner = nullptr);

// The opening lines of a document's e-mail, each followed by an empty line:
// the company's name in capitals, the user's city with the server's long
// date, and the request to confirm receipt (in the user's language, or as
// written when `pedidoTraduzido` is false). `documento` as in MontaCabecalho.
QStringList cabecalhoEmail(const QString& documento = {}, bool pedidoTraduzido = true);

// A fixed caption of a layout (bold where it heads a box or a column) and,
// when `valor` is given, the value label made beside it on the same line.
struct Legenda {
    const char* texto;
    bool negrito;
    double left, top;
    report::Label** valor; // nullptr: a caption alone
    double valorLeft = 0, largura = 0;
    bool direita = false; // the value right-aligned in its box
};
void poeLegendas(report::Band& band, std::initializer_list<Legenda> legendas);

// The company header of a layout: the logo and the company's name, a rule and
// three lines (address, phones, and the site or the tax number), placed as in
// the master's layout.
struct CompanyHeader {
    explicit CompanyHeader(report::Band& band);

    report::Picture* RLImage1;
    report::Label* RL_Empre;
    report::Rule* RLDraw1;
    report::Label* RL_End1; // CabEndereco
    report::Label* RL_End2; // CabFones
    report::Label* RL_End3; // CabDocumento

    // From the company profile through MontaCabecalho(`documento`): an empty
    // document gives the site on the third line, any other the tax number.
    void fill(const QString& documento = {});
};

} // namespace documents
