/*
 * Prints, or saves as PDF, a Spanish delivery note listing the documents handed over with the
 * current service. The screen offers a check list, and each run builds a fresh page object whose
 * constructor places captions and empty value labels. MontaEntrega then fills those labels from
 * the current rows of qyServ and qyMaster, from two lookups and from the ticked boxes. Both
 * buttons share that filling and differ only in how they report errors and where the page goes.
 * The service and master must already be positioned when a button is pressed.
 */
#include "processes/U_Book_AvEntregaDocs.h"

#include "company/U_Endereco.h"
#include "data/U_DM_Serv.h"
#include "documents/Documents.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/text/Format.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ButtonOffWhile.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;
using report::Align;
using ui::named;

namespace {

// The note is in Spanish whatever the user's language.
constexpr int kEspanhol = 3;

// One document of the check list: the caption on the screen (translated),
// the line printed when ticked, and whether it is ticked at open. The last
// one prints what the user typed in Memo_Outro instead.
struct Documento {
    // Both texts are UTF-8 and are converted with fromUtf8 where they are used, which keeps the
    // accents.
    const char* legenda;
    // Null marks the entry whose lines come from Memo_Outro.
    const char* linha;
    bool marcado;
};

// The position matters: entry n - 1 belongs to check box CB_03[n], and the note lists the ticked
// documents in this order. Moving an entry therefore changes the box's number, its place in the
// grid and the printed order.
const Documento kLista[TF_Book_AvEntregaDocs::kDocumentos] = {
    {"Certificado de origen", "* CERTIFICADO DE ORIGEN", true},
    {"DANFE", "* DANFE", true},
    {"DUA", "* DUA", true},
    {"DUS", "* DUS", true},
    {"DUE", "* DUE", true},
    {"Certificado ITI", "* CERTIFICADO ITI", true},
    {"B/L (Original)", "* B/L (ORIGINAL)", true},
    {"B/L (Copia)", "* B/L (COPIA)", true},
    {"Factura comercial (Copia)", "* FACTURA COMERCIAL (COPIA)", false},
    {"Factura comercial (Original)", "* FACTURA COMERCIAL (ORIGINAL)", false},
    {"Lista de empaque (Original)", "* LISTA DE EMPAQUE (ORIGINAL)", false},
    {"Lista de empaque (Copia)", "* LISTA DE EMPAQUE (COPIA)", false},
    {"Parte de recepción (Original)", "* PARTE DE RECEPCION (ORIGINAL)", false},
    {"Certificación flete (Original)", "* CERTIFICACION FLETE (ORIGINAL)", false},
    {"CRT (Original)", "* CRT (ORIGINAL)", false},
    {"MIC/DTA (Original)", "* MIC/DTA (ORIGINAL)", false},
    {"MIC/DTA (Copia)", "* MIC/DTA (COPIA)", false},
    {"Factura transporte (Original)", "* FACTURA TRANSPORTE (ORIGINAL)", false},
    {"Factura transporte (Copia)", "* FACTURA TRANSPORTE (COPIA)", false},
    {"Factura transp (fotocopia)", "* FACTURA TRANSP (FOTOCOPIA)", false},
    {"Contrato transp (Original)", "* CONTRATO TRANSP (ORIGINAL)", false},
    {"Contrato transp (Copia)", "* CONTRATO TRANSP (COPIA)", false},
    {"Certificado de seguro ", "* CERTIFICADO DE SEGURO", false},
    {"Nota fiscal", "* NOTA FISCAL", false},
    {"AFIP", "* AFIP", false},
    {"Planilla de ASPB", "* PLANILLA DE ASPB", false},
    {"Docs despacho aduanero ", "* DOCS DESPACHO ADUANERO", false},
    {"Facturación Vesk Cargo", "* FACTURACION VESKCARGO", false},
    {"Otros: ...............", nullptr, false},
};

// A fixed text of the page, bold, as written (the note is not translated).
report::Label& fixo(report::Band& band, double left, double top, const QString& texto,
                    Align align = Align::Left, double largura = 0)
{
    // A width of zero leaves the label without a fixed box. The label is returned by reference so
    // that a caller can still change it, as the page title does with its larger font.
    report::Label& l = band.label(left, top, texto, align, largura);
    if (largura > 0)
        l.fixedBox(largura);
    l.style.bold = true;
    return l;
}

// A value label beside its caption.
report::Label* valor(report::Band& band, double left, double top, double largura)
{
    return &band.label(left, top).fixedBox(largura);
}

QString dataDoMaster(const char* campo)
{
    // An inactive query is treated like an empty date, and both give an empty text, so the label
    // stays blank instead of showing a dummy date.
    db::Query& m = session().truck().qyMaster;
    const QDate d = aviso::SemDataVazia(m.active() ? m.fieldByName(QLatin1String(campo)).asDate() : QDate());
    return d.isValid() ? text::formatDate(d) : QString();
}

QString doServico(const char* campo)
{
    return db::currentText(session().serv().qyServ, QLatin1String(campo));
}

QString doMaster(const char* campo)
{
    return db::currentText(session().truck().qyMaster, QLatin1String(campo));
}

QString peso(const char* campo)
{
    // Used for the weight and for the cubic measure alike; the pattern shows three decimals even
    // for whole numbers.
    return text::formatFloat(u"###,###,##0.000"_s, db::currentFloat(session().serv().qyServ, QLatin1String(campo)));
}

// The branch block of the destination port: the profile's selector points at
// the port while the profile is read and gets its value back after, so what
// is printed later in the run keeps the branch it had.
void CabecalhoFilial(TF_Book_AvEntregaDocsPDF& pdf, const QString& porto)
{
    // This must be a named object declared before the profile is read: it holds the selector on
    // the port until the function returns, whereas a temporary would put the old value back at
    // once.
    const SeletorFilial filial(session().endereco.CidadeEndereco, porto);
    const TF_Endereco endereco;
    pdf.RL_Image->setImage(endereco.ImageGeral);
    pdf.RL_Razao->text = endereco.EditRazao;
    // Both address parts share the first line, which frees the second one for EditCGC.
    pdf.RL_End1->text = endereco.EditEnd1 + u" - "_s + endereco.EditEnd2;
    pdf.RL_End2->text = endereco.EditCGC;
}

} // namespace

// Places everything on the page and sets each RL_ pointer that MontaEntrega and CabecalhoFilial
// write through, so it has to leave none of them unset.
TF_Book_AvEntregaDocsPDF::TF_Book_AvEntregaDocsPDF()
{
    RLReport1.title = u"Entrega de Documentacion"_s;
    const double w = RLReport1.bandWidth();

    // The logo, the name, a rule and two lines as the company header places
    // them; filled from the branch of the port, not through MontaCabecalho.
    report::Band& cab = RLReport1.pageHeader(150);
    // The helper is a local object; only its pointers are kept, to be filled once the port is
    // known.
    const documents::CompanyHeader cabecalho(cab);
    RL_Image = cabecalho.RLImage1;
    RL_Razao = cabecalho.RL_Empre;
    RL_End1 = cabecalho.RL_End1;
    RL_End2 = cabecalho.RL_End2;
    RL_Data = &cab.label(160, 92).fixedBox(550);
    fixo(cab, 0, 118, u"ENTREGA DE DOCUMENTACION"_s, Align::Center, w).font(14, true);

    report::Band& texto = RLReport1.titleBand(56);
    texto.label(8, 8, u"Estamos adjuntando documentación de IMPORTACION TRUCK, embarcado por vuestra firma."_s)
        .fixedBox(700);
    fixo(texto, 8, 32, u"Datos Generales:"_s);

    report::Band& dados = RLReport1.detail(132);
    // Each row pairs a caption with the address of the member that will point to its value label.
    // The loops write through that address, so adding a row here both places the label and sets
    // the member.
    const struct {
        const char* rotulo;
        report::Label** valor;
    } esquerda[] = {{"Embarque:", &RL_Embarque}, {"Llegada: ", &RL_Llegada}, {"Origen:", &RL_Origen},
                    {"Destino:", &RL_Destino},   {"B/L:", &RL_MBL},          {"HOUSE B/L:", &RL_HBL},
                    {"Referencia:", &RL_RefMaster}},
      direita[] = {{"Importador:", &RL_Shipper},
                   {"Referencia House:", &RL_RefHouse},
                   {"Peso Bruto:", &RL_Peso},
                   {"Cubicaje:", &RL_Cuba}};
    // Rows are 18 apart. The seven on the left run from 4 to 112, within the band's 132; the four
    // on the right start again at 4 and end at 58.
    double y = 4;
    for (const auto& l : esquerda) {
        fixo(dados, 8, y, QString::fromUtf8(l.rotulo));
        *l.valor = valor(dados, 110, y, 250);
        y += 18;
    }
    y = 4;
    for (const auto& l : direita) {
        // Right-aligned captions end at 365 + 140 = 505, so they all stop 5 before the values at
        // 510, whatever their length.
        fixo(dados, 365, y, QString::fromUtf8(l.rotulo), Align::Right, 140);
        *l.valor = valor(dados, 510, y, 200);
        y += 18;
    }

    report::Band& docs = RLReport1.detail(48);
    fixo(docs, 8, 8, u"Documentos Adjuntos:"_s);
    RL_Docs = &docs.memo(24, 28, 680, 16);

    report::Band& entrega = RLReport1.detail(100);
    fixo(entrega, 8, 8, u"Entréguese a:"_s);
    const struct {
        const char* rotulo;
        report::Label** valor;
    } cliente[] = {{"Nombre:", &RL_CliNome}, {"Dirección:", &RL_CliEnd}, {"Ciudad:", &RL_CliCid},
                   {"Teléfono:", &RL_CliFone}};
    // The four client rows fall at 28, 46, 64 and 82, below the heading and within the band's 100.
    y = 28;
    for (const auto& l : cliente) {
        fixo(entrega, 24, y, QString::fromUtf8(l.rotulo));
        *l.valor = valor(entrega, 110, y, 600);
        y += 18;
    }

    // The receiver fills these in by hand.
    report::Band& recibo = RLReport1.detail(150);
    fixo(recibo, 8, 8, u"Recepcionado por::"_s);
    const QString linha = u"......................................................"_s;
    // No pointers are kept for these rows, since the program never fills them. A null `direita`
    // means that the row has no second column.
    const struct {
        const char* esquerda;
        const char* direita; // beside it, or none
    } maos[] = {{"Nombre:", nullptr}, {"Referencia:", nullptr}, {"Firma:", "Sello:"}, {"Fecha:", "Teléfono:"},
                {"Hora:", nullptr}};
    // Five rows 22 apart, from 32 to 120, leave more room for handwriting than the 18 used for
    // printed values.
    y = 32;
    for (const auto& l : maos) {
        fixo(recibo, 24, y, QString::fromUtf8(l.esquerda));
        recibo.label(110, y, linha);
        if (l.direita) {
            fixo(recibo, 400, y, QString::fromUtf8(l.direita));
            // The second column starts at 480 and takes only 30 of the dots, as there is less
            // width left than in the first.
            recibo.label(480, y, linha.left(30));
        }
        y += 22;
    }

    RLReport1.summary(24);
}

TF_Book_AvEntregaDocs::TF_Book_AvEntregaDocs(QWidget* owner)
    : ui::Form(owner, "F_Book_AvEntregaDocs", u"Entrega de Documentacion"_s)
{
    // The panel helper lives only during construction; the widgets still needed afterwards are
    // copied into members.
    aviso::PainelAviso painel(this);
    Panel1 = painel.Panel1;
    L_Tipo = painel.L_Tipo;
    L_RefHouse = painel.L_RefHouse;
    SB_Print = painel.Botao("SB_Print", u"Impressão"_s);
    SB_PDF = painel.Botao("SB_PDF", u"PDF"_s);
    SB_Fechar = painel.Botao("SB_Fechar", u"Fechar"_s);

    GB_House = named(new QGroupBox(u"House:"_s, this), "GB_House");
    auto* grade = new QGridLayout(GB_House);
    CB_Todos = named(new QCheckBox(u"Todos"_s, GB_House), "CB_Todos");
    grade->addWidget(CB_Todos, 0, 0);
    constexpr int kLinhas = 10;
    // The count starts at 1 to match the object names CB_03_1, CB_03_2 and so on, hence the n - 1
    // when reading kLista.
    for (int n = 1; n <= kDocumentos; ++n) {
        const Documento& d = kLista[n - 1];
        auto* b = new QCheckBox(QString::fromUtf8(d.legenda), GB_House);
        b->setObjectName(u"CB_03_"_s + QString::number(n));
        b->setChecked(d.marcado);
        // Fills columns of ten from top to bottom, below the row of CB_Todos. Box 1 goes to row 1,
        // column 0; box 11 to row 1, column 1; box 29 to row 9, column 2.
        grade->addWidget(b, 1 + (n - 1) % kLinhas, (n - 1) / kLinhas);
        CB_03[n] = b;
    }
    Memo_Outro = named(new QPlainTextEdit(GB_House), "Memo_Outro");
    Memo_Outro->setMaximumHeight(60);
    // Row 10 of the third column is free because the 29 boxes end at row 9, and it puts the memo
    // right under "Otros", which it belongs to. A thirtieth box would land in this same cell.
    grade->addWidget(Memo_Outro, kLinhas, 2);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(GB_House, 1);

    // The clicked signal comes from the user's action and not from setChecked, so changing this
    // box in code would not change the others.
    connect(CB_Todos, &QCheckBox::clicked, this, ui::guard([this] { CB_TodosClick(); }));
    connect(SB_Print, &QToolButton::clicked, this, ui::guard([this] { SB_PrintClick(); }));
    connect(SB_PDF, &QToolButton::clicked, this, ui::guard([this] { SB_PDFClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    registerTexts();
}

// Works in one direction: unticking a single document later does not change CB_Todos. "Otros" is
// included, so ticking all also brings in the memo's text.
void TF_Book_AvEntregaDocs::CB_TodosClick()
{
    for (int n = 1; n <= kDocumentos; ++n)
        CB_03[n]->setChecked(CB_Todos->isChecked());
}

// With DANFE and "Otros" ticked and a memo of two lines, "X" and "Y", the result is "* DANFE",
// "X", "Y". With nothing ticked the list is empty.
QStringList TF_Book_AvEntregaDocs::DocumentosMarcados() const
{
    QStringList linhas;
    for (int n = 1; n <= kDocumentos; ++n) {
        if (!CB_03[n]->isChecked())
            continue;
        if (const char* linha = kLista[n - 1].linha)
            linhas << QString::fromUtf8(linha);
        else
            linhas << Memo_Outro->toPlainText().split(u'\n'); // an empty memo is one empty line
    }
    return linhas;
}

// Fills every value label of a newly built page. It catches nothing itself: a failed query or
// profile read goes up to the caller, which must not output the half-filled page.
void TF_Book_AvEntregaDocs::MontaEntrega(TF_Book_AvEntregaDocsPDF& pdf)
{
    db::Connection& conn = session().connection();
    db::Query q(&conn);
    q.SQL = QStringList{u"SELECT Det_TermDesNome, Det_PortoDesNome from S_TruckDestino"_s, u"where Det_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(db::currentValue(session().serv().qyServ, u"Sv_CodDestino"_s).toInt());
    q.open();
    // The port serves three purposes: it selects the branch in the header, it is the place beside
    // the date, and it is the destination. If the service has no matching destination row it is
    // empty in all three.
    const QString porto = q.eof() ? QString() : q.fieldByName(u"Det_PortoDesNome"_s).asString();
    q.close();

    CabecalhoFilial(pdf, porto);
    // Has to come before HojeServidor is read on the next line, so that the note is dated by the
    // server and not by this computer.
    PegaDataServidor();
    pdf.RL_Data->text = text::placeAndDate(porto, text::longDate(session().constantes().HojeServidor, kEspanhol));
    pdf.RL_Embarque->text = dataDoMaster("Mat_CarregDt");
    pdf.RL_Llegada->text = dataDoMaster("Mat_SaidaRealDt");

    db::Query cli(&conn);
    cli.SQL = QStringList{u"SELECT Cl_Nome, Cl_End, Cl_Cid, Cl_FoneImpo from Cliente"_s, u"where Cl_Codigo = :pp1"_s};
    cli.paramByName(u"pp1"_s).setAsInteger(db::currentValue(session().serv().qyServ, u"Sv_ClienteCod"_s).toInt());
    cli.open();
    // These pointers are copied from the page as it stands, so its constructor must have set them
    // already. When the client is not found, all four labels are set to empty text.
    const struct {
        report::Label* label;
        const char* campo;
    } cliente[] = {{pdf.RL_CliNome, "Cl_Nome"}, {pdf.RL_CliEnd, "Cl_End"}, {pdf.RL_CliCid, "Cl_Cid"},
                   {pdf.RL_CliFone, "Cl_FoneImpo"}};
    for (const auto& c : cliente)
        c.label->text = cli.eof() ? QString() : cli.fieldByName(QLatin1String(c.campo)).asString();
    cli.close();

    pdf.RL_Origen->text = doMaster("Mat_OriPortoNome");
    pdf.RL_Destino->text = porto;
    pdf.RL_MBL->text = doMaster("Mat_NrMaster");
    pdf.RL_HBL->text = doServico("Sv_NrConhecimento");
    pdf.RL_RefMaster->text = doMaster("Mat_RefMaster");
    // RL_Shipper is the label beside the caption "Importador:", and it takes the client's
    // Sv_ClienteFanta.
    pdf.RL_Shipper->text = doServico("Sv_ClienteFanta");
    pdf.RL_RefHouse->text = doServico("Sv_Referencia");
    pdf.RL_Peso->text = peso("Sv_Peso");
    pdf.RL_Cuba->text = peso("Sv_Cubagem");

    // The boxes are read at this moment, so each run reflects the ticks and the memo as they are
    // when the button is pressed.
    pdf.RL_Docs->lines = DocumentosMarcados();
}

void TF_Book_AvEntregaDocs::SB_PrintClick()
{
    Panel1->setFocus();
    // Named so that it lasts until the function returns; the button stays off during both the
    // filling and the printing, and comes back on an early return too.
    const ui::ButtonOffWhile desligado(SB_Print);
    TF_Book_AvEntregaDocsPDF pdf;
    // A false result means that the page was not completed, so nothing is printed.
    if (!documents::fill([&] { MontaEntrega(pdf); }, u"Erro ao gerar PDF"_s))
        return;
    // The copies go to the printer without its dialog; a preview shows once.
    documents::printCopies(pdf.RLReport1, this);
}

void TF_Book_AvEntregaDocs::SB_PDFClick()
{
    Panel1->setFocus();
    TF_Book_AvEntregaDocsPDF pdf;
    // The page is filled before a file name is asked for, so a failure is reported before the user
    // has chosen anything and no file is written.
    try {
        MontaEntrega(pdf);
    } catch (const db::SilentAbort&) {
        // Handlers are tried from top to bottom, so this one has to stay above the general one;
        // otherwise an error already shown could bring up a second message.
        return; // already told
    } catch (const std::exception&) {
        // The note's own words, in Spanish in every language.
        MD.execute(u"Error al crear archivo."_s, ui::mkError, PegaIdioma());
        return;
    }
    ui::FileDialogRequest pedido;
    pedido.title = Tr(u"Salvar como"_s);
    // The text before the bar is what the dialog shows, and the part after it is the file pattern.
    pedido.filter = Tr(u"Arquivos"_s) + u" PDF |*.PDF"_s;
    pedido.defaultExtension = u"pdf"_s;
    // Only the reference's letters and digits: the name stays in the folder
    // the dialog opens.
    pedido.fileName = aviso::NomeArquivoAviso(L_RefHouse->text()) + u".pdf"_s;
    // An empty path is taken as a cancelled dialog: it ends quietly, with neither a file nor a
    // message.
    const QString caminho = ui::askSaveFile(pedido, this);
    if (caminho.isEmpty())
        return;
    // The outcome of the writing is known only from this result, so each branch tells the user one
    // of the two endings.
    if (report::savePdf(pdf.RLReport1, caminho))
        MD.execute(Tr(u"Arquivo gerado com sucesso"_s) + u"."_s, ui::mkInformation, PegaIdioma());
    else
        MD.execute(Tr(u"Erro ao montar arquivo"_s) + u"."_s, ui::mkError, PegaIdioma());
}
