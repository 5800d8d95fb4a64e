/*
 * Carries a report layout to paper, preview or PDF and tells the user how it went. Printing and
 * previewing take the report as it stands, so the caller fills it beforehand, while savePdf runs
 * the filling itself once a path is chosen. Printer settings, company texts and the server's date
 * come from the shared session; the header routines call MontaCabecalho or PegaDataServidor before
 * they read it.
 */
#include "documents/Documents.h"

#include "calendar/U_Periodo.h"
#include "company/U_Endereco.h"
#include "platform/db/Errors.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/sys/Sys.h"
#include "platform/text/Format.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "session/U_Funcao.h"

#include <QDir>

#include <exception>

namespace documents {

namespace {

// Takes the untranslated text: Tr runs here, so a caller that translated first would have it done
// twice.
void say(const QString& text, int kind)
{
    ui::MessageDlg md;
    md.execute(Tr(text), kind, PegaIdioma());
}

report::Printing printing()
{
    return report::Printing::fromSettings(session().settings());
}

} // namespace

bool fill(const std::function<void()>& fillLayout, const QString& failure)
{
    // The silent abort has its own handler ahead of the general one, so the user does not get a
    // second message.
    try {
        fillLayout();
        return true;
    } catch (const db::SilentAbort&) {
        return false; // already told
    } catch (const std::exception&) {
        // The layout cannot be shown half filled: the user hears that it
        // failed, the document is not produced.
    }
    say(failure, ui::mkError);
    return false;
}

int printCopies(const report::Report& report, QWidget* owner, std::function<void()> savePdf, int* made)
{
    // Cleared before the dialog opens, so a cancelled dialog leaves 0 rather than the caller's old
    // value.
    if (made)
        *made = 0;
    TF_CopiasPrint copias(owner);
    ui::showModal(copias);
    int printed = 0;
    const report::Printing where = printing();
    // The dialog's own counter drives the loop. With 3 copies and the second refused, the loop
    // stops there and both the answer and `made` are 1.
    while (copias.RetornoCopias > 0) {
        if (copias.RetornoPreview.isEmpty()) {
            // A job the printer refused: the copies after it would fail
            // alike.
            if (!printOnce(report))
                break;
            ++printed;
        } else {
            // `savePdf` is copied, not moved, because a further pass of the loop would need it
            // again.
            report::preview(report, where, owner, savePdf);
        }
        // A refused job has already left the loop, so this counts printed jobs and previews, while
        // `printed` leaves previews out.
        if (made)
            ++*made;
        --copias.RetornoCopias;
    }
    return printed;
}

bool printOnce(const report::Report& report)
{
    QString why;
    if (report::print(report, printing(), &why))
        return true;
    // The user must know that nothing came out.
    sys::logProblem(QStringLiteral("printing failed: ") + why);
    say(QStringLiteral("Erro ao imprimir"), ui::mkError);
    return false;
}

void preview(const report::Report& report, QWidget* owner, std::function<void()> savePdf)
{
    report::preview(report, printing(), owner, std::move(savePdf));
}

QString proposedName(const PdfSave& save)
{
    // A reference is typed by users: whatever it holds, the name stays a
    // name inside the folder the dialog opens.
    const QString extensao = QStringLiteral(".pdf");
    QString nome = save.prefix + TiraPontuacao(save.reference);
    // Separators are removed after joining, so the prefix is covered as well as the reference.
    nome.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    // Line breaks, NUL and other control characters pasted into a reference
    // have no place in a file name.
    nome.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    // A file name holds 255 bytes at most; a long reference is cut, never
    // in the middle of a character.
    while (!nome.isEmpty() && nome.toUtf8().size() + extensao.size() > 255) {
        // The limit counts UTF-8 bytes and the extension takes 4, leaving 251: a name of 130
        // two-byte letters (260 bytes) is cut to 125.
        nome.chop(1);
        // Removing the low half of a surrogate pair leaves its high half at the end, which must go
        // too.
        if (!nome.isEmpty() && nome.back().isHighSurrogate())
            nome.chop(1);
    }
    return nome + extensao;
}

QString pastaAvisos()
{
    return session()
        .settings()
        .value(QStringLiteral("documents/noticesFolder"), QDir::homePath() + QStringLiteral("/KELMORA/AVISOS"))
        .toString();
}

QString savePdf(const report::Report& report, const PdfSave& save, const std::function<void()>& fillLayout,
                QWidget* owner)
{
    ui::FileDialogRequest request;
    request.title = Tr(save.title);
    request.filter = Tr(save.filterWord) + QStringLiteral(" PDF |*.PDF");
    request.defaultExtension = QStringLiteral("pdf");
    request.fileName = proposedName(save);
    if (!save.folder.isEmpty()) {
        QDir().mkpath(save.folder);
        request.folder = save.folder;
    }
    // Asked before the layout is filled, so cancelling costs no filling and shows no message.
    const QString path = ui::askSaveFile(request, owner);
    if (path.isEmpty())
        return {};
    if (!fill(fillLayout, save.fillFailure))
        return {};
    bool ok = report::savePdf(report, path);
    // Runs only after a successful write; if it fails, the file stays on disk but the answer is
    // empty.
    if (ok && save.written) {
        try {
            save.written();
        } catch (const db::SilentAbort&) {
            return {}; // already told
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (!ok) {
        say(save.writeFailure, ui::mkError);
        return {};
    }
    say(QStringLiteral("Arquivo gerado com sucesso"), ui::mkInformation);
    return path;
}

QStringList cabecalhoEmail(const QString& documento, bool pedidoTraduzido)
{
    {
        // The form is needed only while the header is built; the company name below is read from
        // the session.
        const TF_Endereco endereco;
        MontaCabecalho(endereco, documento);
    }
    // Must come before HojeServidor is read below, so that the letter carries the server's current
    // date.
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    const QString pedido = QStringLiteral("FAVOR CONFIRMAR O RECEBIMENTO");
    return {text::capitals(session().endereco.CabRazao),
            QString(),
            text::placeAndDate(c.ECidade, text::longDate(c.HojeServidor, PegaIdioma())),
            QString(),
            QStringLiteral("****  ") + (pedidoTraduzido ? Tr(pedido) : pedido) + QStringLiteral(" ****"),
            QString()};
}

void poeLegendas(report::Band& band, std::initializer_list<Legenda> legendas)
{
    for (const Legenda& l : legendas) {
        band.caption(l.left, l.top, QString::fromUtf8(l.texto)).style.bold = l.negrito;
        // The caller's pointer refers to a label made on the band, so it must not be used after
        // the band is gone.
        if (l.valor)
            *l.valor = &band.label(l.valorLeft, l.top, QString(),
                                   l.direita ? report::Align::Right : report::Align::Left, l.largura)
                            .fixedBox(l.largura);
    }
}

CompanyHeader::CompanyHeader(report::Band& band)
{
    RLImage1 = &band.picture(8, 8, 135, 75);
    RL_Empre = &band.label(160, 8).fixedBox(550).font(16, true);
    RLDraw1 = &band.rule(160, 36, 550);
    RL_End1 = &band.label(160, 40).fixedBox(550).font(8);
    RL_End2 = &band.label(160, 56).fixedBox(550).font(8);
    RL_End3 = &band.label(160, 72).fixedBox(550).font(8);
}

void CompanyHeader::fill(const QString& documento)
{
    // MontaCabecalho must run before the session's texts are read; the logo comes from this form,
    // which therefore lives until the end of the method.
    const TF_Endereco endereco;
    MontaCabecalho(endereco, documento);
    const EnderecoVars& v = session().endereco;
    RLImage1->setImage(endereco.ImageGeral);
    RL_Empre->text = v.CabRazao;
    RL_End1->text = v.CabEndereco;
    RL_End2->text = v.CabFones;
    RL_End3->text = v.CabDocumento;
}

} // namespace documents
