/*
 * Shows the files linked to one record and lets the user add, open, delete and export them. The
 * caller fills Ed_Unit and Ed_Codi before the screen is shown; FormShow then fixes the date, the
 * time and the month folder for the whole opening, and CarregaLista reads the rows. Choosing a
 * file only fills the fields, and saving copies it and inserts its row. Opening and deleting find
 * the file again through attachments::localiza. File and row must stay in step, so each change has
 * a fixed order and a way out when its first half fails.
 */
#include "attachments/U_VincularDocs.h"

#include "attachments/AttachmentTables.h"
#include "calendar/U_Periodo.h"
#include "platform/db/Connection.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/sys/Sys.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// How a row's stamp reads, in the grid and the workbook.
const QString kFormatoData = u"dd/MM/yyyy"_s;
const QString kFormatoHora = u"HH:mm:ss"_s;

constexpr int kColunas = 8;       // A to H
constexpr int kUltimaColuna = 24; // X: the caption and headings are styled and the columns fitted up to it

// The row's fields in the grid's and the workbook's order, with their headings.
struct Coluna {
    // Plain UTF-8 text: the field name is used as it stands, while the heading can go through the
    // translation when the workbook is written.
    const char* campo;
    const char* titulo;
};
// The order matters beyond the display. The constructor gives the date and time formats to entries
// 0 and 1, and GeraExcel writes those two as a stamp and the rest as text. A new column goes after
// them, and kColunas grows with it.
const Coluna kColunasLista[kColunas] = {
    {"Doc_UsuData", "Data"},       {"Doc_UsuHora", "Hora"},    {"Doc_AnoMes", "Path"},
    {"Doc_Arquivo", "Arquivo"},    {"Doc_Referencia", "Referência"}, {"Doc_Usuario", "Usuário"},
    {"Doc_LogWin", "Windows"},     {"Doc_Maquina", "Máquina"},
};

QLabel* rotulo(QWidget* parent, const char* name, const QString& text)
{
    return named(new QLabel(text, parent), name);
}

// Read-only unless told otherwise, since most fields here are filled by code; EdRef is the one the
// user types in.
QLineEdit* edit(QWidget* parent, const char* name, bool somenteLeitura = true)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setReadOnly(somenteLeitura);
    return e;
}

QString texto(const char* pt)
{
    return Tr(QString::fromUtf8(pt));
}

TF_Constantes& constantes()
{
    return session().constantes();
}

} // namespace

// DS_Doc is tied to qyDoc, and the grid to DS_Doc, so opening or moving the query is what fills
// the grid. No row is read here, because the caller has yet to set the record's key.
TF_VincularDocs::TF_VincularDocs(QWidget* owner)
    : ui::Form(owner), qyDoc(&session().connection()), DS_Doc(&qyDoc)
{
    setObjectName(u"F_VincularDocs"_s);
    setWindowTitle(u"Vincular - Documento"_s);

    Ed_Unit = edit(this, "Ed_Unit");
    Ed_Codi = edit(this, "Ed_Codi");
    Ed_Qte = edit(this, "Ed_Qte");
    // These three carry values and not something to look at: the owner key and code that select
    // the rows, and the row count that the export uses.
    for (QLineEdit* e : {Ed_Unit, Ed_Codi, Ed_Qte})
        e->hide();

    auto* painel = named(new QFrame(this), "Panel1");
    painel->setFrameShape(QFrame::StyledPanel);
    SB_Open = ui::textButton(painel, "SB_Open", u"Escolher Documento"_s, u"Escolher Documento"_s);
    SB_Save = ui::textButton(painel, "SB_Save", u"Gravar"_s, u"Gravar"_s);
    SB_Apagar = ui::textButton(painel, "SB_Apagar", u"Apagar"_s, u"Apagar"_s);
    SB_Excel = ui::textButton(painel, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Change = ui::textButton(painel, "SB_Change", u"Alteração"_s, u"Alteração"_s);
    SB_Calendario = ui::textButton(painel, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(painel, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(painel, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout(painel);
    // SB_Fechar is left out of the loop and added after the stretch, which puts it alone at the
    // right end of the bar.
    for (QWidget* w : {SB_Open, SB_Save, SB_Apagar, SB_Excel, SB_Change, SB_Calendario, SB_Calculadora})
        botoes->addWidget(w);
    botoes->addStretch();
    botoes->addWidget(SB_Fechar);

    Ed_TP1 = edit(this, "Ed_TP1");
    EdRef = edit(this, "EdRef", false);
    EdArq = edit(this, "EdArq");
    EdPath = edit(this, "EdPath");
    L_DtHr = rotulo(this, "L_DtHr", u"Data de modificação"_s);
    P_DtHr = rotulo(this, "P_DtHr", QString());
    L_Tam = rotulo(this, "L_Tam", u"Tamanho (KB)"_s);
    P_TamKB = rotulo(this, "P_TamKB", QString());
    L_TpArq = rotulo(this, "L_TpArq", QString());
    Ed_Maq = edit(this, "Ed_Maq");
    Ed_Win = edit(this, "Ed_Win");
    Ed_Net = edit(this, "Ed_Net");
    Ed_Data = edit(this, "Ed_Data");
    L_Qte = rotulo(this, "L_Qte", QString());

    auto* campos = new QGridLayout;
    // The counter goes up in the call that places the last widget of a grid row, so a widget added
    // to a row must come before that call.
    int linha = 0;
    campos->addWidget(rotulo(this, "Label1", u"Referência"_s), linha, 0);
    campos->addWidget(EdRef, linha++, 1, 1, 3);
    campos->addWidget(rotulo(this, "Label2", u"Arquivo"_s), linha, 0);
    campos->addWidget(EdArq, linha++, 1, 1, 3);
    campos->addWidget(rotulo(this, "Label3", u"Path"_s), linha, 0);
    campos->addWidget(EdPath, linha++, 1, 1, 3);
    campos->addWidget(L_DtHr, linha, 0);
    campos->addWidget(P_DtHr, linha, 1);
    campos->addWidget(L_Tam, linha, 2);
    campos->addWidget(P_TamKB, linha++, 3);
    campos->addWidget(rotulo(this, "Label4", u"Tipo"_s), linha, 0);
    campos->addWidget(L_TpArq, linha++, 1, 1, 3);
    campos->addWidget(rotulo(this, "Label5", u"Máquina"_s), linha, 0);
    campos->addWidget(Ed_Maq, linha, 1);
    campos->addWidget(rotulo(this, "Label6", u"Windows"_s), linha, 2);
    campos->addWidget(Ed_Win, linha++, 3);
    campos->addWidget(rotulo(this, "Label7", u"Usuário"_s), linha, 0);
    campos->addWidget(Ed_Net, linha, 1);
    campos->addWidget(rotulo(this, "Label8", u"Data"_s), linha, 2);
    campos->addWidget(Ed_Data, linha++, 3);

    GB_Serv = named(new QGroupBox(u"Espaço no Servidor"_s, this), "GB_Serv");
    L_Usado = rotulo(GB_Serv, "L_Usado", u"Usado"_s);
    L_Livre = rotulo(GB_Serv, "L_Livre", u"Livre"_s);
    L_Capac = rotulo(GB_Serv, "L_Capac", u"Capac."_s);
    P_Usado = rotulo(GB_Serv, "P_Usado", u"0"_s);
    P_Livre = rotulo(GB_Serv, "P_Livre", u"0"_s);
    P_Capac = rotulo(GB_Serv, "P_Capac", u"0"_s);
    L_GB1 = rotulo(GB_Serv, "L_GB1", u"GB"_s);
    L_GB2 = rotulo(GB_Serv, "L_GB2", u"GB"_s);
    L_GB3 = rotulo(GB_Serv, "L_GB3", u"GB"_s);
    L_Obs = rotulo(GB_Serv, "L_Obs", u"Observação"_s);
    auto* disco = new QGridLayout(GB_Serv);
    const std::pair<QLabel*, QLabel*> linhas[] = {{L_Usado, P_Usado}, {L_Livre, P_Livre}, {L_Capac, P_Capac}};
    QLabel* unidades[] = {L_GB1, L_GB2, L_GB3};
    for (int i = 0; i < 3; ++i) {
        disco->addWidget(linhas[i].first, i, 0);
        disco->addWidget(linhas[i].second, i, 1, Qt::AlignRight);
        disco->addWidget(unidades[i], i, 2);
    }
    disco->addWidget(L_Obs, 3, 0, 1, 3);
    // Stays hidden until MostraDisco finds a path to measure.
    GB_Serv->hide();

    auto* topo = new QHBoxLayout;
    topo->addLayout(campos, 1);
    topo->addWidget(GB_Serv, 0, Qt::AlignTop);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas(kColunas);
    for (int c = 0; c < kColunas; ++c) {
        colunas[c].field = QString::fromUtf8(kColunasLista[c].campo);
        colunas[c].title = QString::fromUtf8(kColunasLista[c].titulo);
    }
    colunas[0].format = kFormatoData;
    colunas[1].format = kFormatoHora;
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&DS_Doc);
    // Attachments are deleted through their button only.
    listKeys({DBGrid1});
    L_Instrucao = rotulo(this, "L_Instrucao", u"Duplo click - Visualiza Arquivo"_s);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(L_Instrucao);
    rodape->addStretch();
    rodape->addWidget(L_Qte);

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);

    auto* box = new QVBoxLayout(this);
    box->addWidget(painel);
    box->addWidget(Ed_TP1);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    box->addLayout(rodape);
    box->addWidget(ProgressBar1);
    resize(860, 560);

    connect(SB_Open, &QToolButton::clicked, this, ui::guard([this] { SB_OpenClick(); }));
    connect(SB_Save, &QToolButton::clicked, this, ui::guard([this] { SB_SaveClick(); }));
    connect(SB_Apagar, &QToolButton::clicked, this, ui::guard([this] { SB_ApagarClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Change, &QToolButton::clicked, this, ui::guard([this] { SB_ChangeClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard([this] { DBGrid1DblClick(); }));
    // Keeps the grid's tooltip on the current row when the user moves through the list as well as
    // after a reload.
    connect(&DS_Doc, &db::DataSource::dataChanged, this, [this] { GridMudou(); });
    registerTexts();
}

TF_VincularDocs::~TF_VincularDocs()
{
    // The connection is cut first, so a change signalled while the query closes, or while the
    // members are destroyed, cannot call GridMudou on a form that is going away.
    disconnect(&DS_Doc, nullptr, this, nullptr);
    qyDoc.close();
}

// Empties what belongs to the chosen file and puts the cursor on the reference, the field the user
// fills in. The record's key, the user and the date stay, so another file can be attached straight
// away.
void TF_VincularDocs::LimpaCampos()
{
    for (QLineEdit* e : {EdArq, EdPath, EdRef})
        e->clear();
    EdArq->setToolTip(QString());
    EdPath->setToolTip(QString());
    for (QLabel* l : {P_DtHr, P_TamKB, L_TpArq})
        l->clear();
    EdRef->setFocus();
}

// The steps depend on each other: the server's date must be known before the month folder can be
// named, and the folder is prepared before the list is read. When no attachments folder is set it
// stops before both, with the captions and the disk box already done.
void TF_VincularDocs::FormShow()
{
    // 1.
    LimpaCampos();
    // 2.
    setWindowTitle(texto("Vincular") + u" - "_s + texto("Documento"));
    SB_Open->setText(texto("Escolher") + u' ' + texto("Documento"));
    SB_Open->setToolTip(SB_Open->text());
    L_Instrucao->setText(texto("Duplo click") + u" - "_s + texto("Visualiza") + u' ' + texto("Arquivo"));
    struct Legendas {
        const char *caixa, *usado, *livre, *capac, *modificacao;
    };
    static const Legendas legendas[] = {
        {"Espaço no Servidor", "Usado", "Livre", "Capac.", "Data de modificação"},
        {"Space on Server", "Used", "Free", "Capac.", "Date Modified"},
        {"Espacio en el Servidor", "Usado", "Disponible", "Capac.", "Fecha de modificación"},
    };
    const int idioma = PegaIdioma();
    // Languages 1 to 3 become indexes 0 to 2, so Spanish (3) reads entry 2. Any other number falls
    // back to the Portuguese entry instead of reading outside the array.
    const Legendas& l = legendas[idioma >= 1 && idioma <= 3 ? idioma - 1 : 0];
    GB_Serv->setTitle(QString::fromUtf8(l.caixa));
    L_Usado->setText(QString::fromUtf8(l.usado));
    L_Livre->setText(QString::fromUtf8(l.livre));
    L_Capac->setText(QString::fromUtf8(l.capac));
    L_DtHr->setText(QString::fromUtf8(l.modificacao));
    // 3.
    Ed_Qte->setText(u"0"_s);
    L_Qte->setText(u"0"_s);
    Ed_Win->setText(sys::osUserName());
    Ed_Maq->setText(sys::hostName());
    Ed_Net->setText(constantes().ENome);
    // Called before the two session values are read, so that they hold the server's clock and not
    // that of the workstation.
    PegaDataServidor();
    // Hoje serves the displayed date, the month folder, the row's date and its month text. Reading
    // it once per opening keeps these four in agreement even when the screen stays open past the
    // end of a month.
    Hoje = constantes().HojeServidor;
    Agora = constantes().AgoraServidor;
    Ed_Data->setText(text::formatDate(Hoje));
    // 4.
    MostraDisco();
    // 5.
    const QString raiz = constantes().Ed_PathAnexo.trimmed();
    if (raiz.isEmpty())
        return;
    PastaMes = attachments::junta(raiz, attachments::pastaMes(Hoje));
    // Asks for the month folder and its Delete folder in one path. The result is not looked at
    // here; SB_SaveClick tests the month folder again before it copies anything.
    sys::makeFolder(PastaMes + u"/Delete"_s);
    CarregaLista();
}

// Tests only that a folder is configured, not that it exists, and tells the user when it is not.
// The button and double-click handlers call it first.
bool TF_VincularDocs::ConferePasta()
{
    if (!constantes().Ed_PathAnexo.trimmed().isEmpty())
        return true;
    MD.execute(texto("Necessário") + u' ' + texto("Definir") + u" PATH - "_s + texto("AVISAR SUPERVISÃO"),
               ui::mkInformation, PegaIdioma());
    return false;
}

// Reads the list again from the database and refreshes what depends on it: both counters, the
// number on the change button and the tooltip. It leaves the query open on its first row, so a row
// selected before the call is no longer current afterwards.
void TF_VincularDocs::CarregaLista()
{
    // A code that is empty or not a number becomes 0, and the list then shows the rows stored
    // under 0 for this owner key.
    const int codigo = Ed_Codi->text().trimmed().toInt();
    const QString tabela = attachments::tabela();
    qyDoc.close();
    qyDoc.setSql({u"SELECT * from "_s + tabela, u"where Doc_CodPai = :pp1"_s, u"  and Doc_Unit   = :pp2"_s,
                  // Rows saved in one opening share their stamp; the key keeps them in saving order.
                  u"ORDER BY Doc_UsuHora, Doc_Codigo"_s});
    qyDoc.paramByName(u"pp1"_s).setValue(codigo);
    qyDoc.paramByName(u"pp2"_s).setValue(Ed_Unit->text());
    qyDoc.open();
    qyDoc.first();

    db::Connection& c = session().connection();
    // Uses the same two conditions as the list above; if one changes, the other must too, or the
    // total and the progress of the export no longer match the rows.
    const int total = c.scalar(u"SELECT COUNT(*)Contagem from "_s + tabela
                                   + u" where Doc_CodPai = :pp1   and Doc_Unit   = :pp2"_s,
                               {{u"pp1"_s, codigo}, {u"pp2"_s, Ed_Unit->text()}})
                          .toInt();
    Ed_Qte->setText(QString::number(total));
    L_Qte->setText(texto("Total Cadastrado:") + u"  "_s + QString::number(total));

    // Changes are looked up under the attachments table's name and not under the owner key in
    // Ed_Unit. The button shows a number only when there is at least one.
    const int alteracoes = c.scalar(u"SELECT Count(0)Qte from ChangeArquivo where Cha_CodPai = :ppCo   and Cha_Unit   = :ppUn"_s,
                                    {{u"ppCo"_s, codigo}, {u"ppUn"_s, tabela}})
                               .toInt();
    SB_Change->setText(alteracoes > 0 ? texto("Alteração") + u" - "_s + QString::number(alteracoes)
                                      : texto("Alteração"));
    GridMudou();
}

void TF_VincularDocs::GridMudou()
{
    // The query may be closed or without rows when this runs, so both are tested before a field is
    // read. An empty name then clears the tooltip instead of leaving that of an earlier row.
    const QString arquivo = qyDoc.active() && !qyDoc.isEmpty() ? qyDoc.fieldByName(u"Doc_Arquivo"_s).asString()
                                                                : QString();
    if (arquivo.isEmpty()) {
        DBGrid1->setToolTip(QString());
        return;
    }
    DBGrid1->setToolTip(texto("Arquivo") + u' ' + texto("Selecionado") + u":;;"_s + arquivo + u";;Ref.: "_s
                        + qyDoc.fieldByName(u"Doc_Referencia"_s).asString());
}

// Sets the figures back to zero and hides the box before looking at the path, so nothing from an
// earlier reading remains when none is configured. The path measured is a setting of its own,
// separate from the attachments folder.
void TF_VincularDocs::MostraDisco()
{
    for (QLabel* l : {P_Usado, P_Livre, P_Capac})
        l->setText(u"0"_s);
    for (QLabel* l : {L_GB1, L_GB2, L_GB3})
        l->setText(u"GB"_s);
    GB_Serv->hide();
    const QString pasta = constantes().Ed_EspaPath.trimmed();
    if (pasta.isEmpty())
        return;
    GB_Serv->show();
    const sys::DiskSpace espaco = sys::diskSpace(pasta);
    MostraDisco(attachments::calculaDisco(espaco.total, espaco.available));
}

// Only displays figures that are already worked out, so the look of the box can be changed without
// a disk to read.
void TF_VincularDocs::MostraDisco(const attachments::Disco& disco)
{
    P_Usado->setText(disco.usado);
    P_Livre->setText(disco.livre);
    P_Capac->setText(disco.capacidade);
    L_Obs->setText(disco.aviso ? disco.observacao : texto("Observação"));
    // The box's text, labels included, goes red on a nearly full disk.
    QPalette cores = GB_Serv->parentWidget() ? GB_Serv->parentWidget()->palette() : QPalette();
    // The palette starts from the parent's colours on each call, so the red goes away by itself
    // once the share is back at 90 % or less.
    if (disco.vermelho)
        cores.setColor(QPalette::WindowText, Qt::red);
    GB_Serv->setPalette(cores);
}

void TF_VincularDocs::SB_OpenClick()
{
    if (!ConferePasta())
        return;
    ui::FileDialogRequest pedido;
    pedido.title = texto("Abrir") + u" - Kelmora"_s;
    // Every file, those without an extension included.
    pedido.filter = u"ALL FILES (*.*)|*"_s;
    pedido.folder = QDir::homePath();
    const QString caminho = ui::askOpenFile(pedido, this);
    if (!caminho.isEmpty())
        EscolheArquivo(caminho);
}

// Checks the picked file and fills the fields; nothing is copied until SB_SaveClick. A refused
// extension returns false before any field is changed, so an earlier choice stays in place.
bool TF_VincularDocs::EscolheArquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    const QString nome = info.fileName();
    // The last dot counts: "conta.abril.pdf" gives ".PDF". A name without a dot gives an empty
    // extension, which is not refused.
    const int ponto = nome.lastIndexOf(u'.');
    const QString extensao = ponto > 0 ? nome.mid(ponto).toUpper() : QString();
    if (attachments::extensaoRecusada(extensao)) {
        MD.execute(texto("Erro") + u" - "_s + texto("Arquivo") + u" *"_s + extensao, ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    EdArq->setText(nome);
    EdArq->setToolTip(nome);
    EdPath->setText(info.absoluteFilePath());
    EdPath->setToolTip(EdPath->text());
    P_DtHr->setText(text::formatDateTime(info.lastModified()));
    const QString tipo = sys::fileTypeName(info.absoluteFilePath());
    // When the desktop has no name for the type, the extension takes its place without the dot:
    // ".PDF" becomes "PDF File".
    L_TpArq->setText(!tipo.isEmpty() ? tipo : extensao.mid(1) + u" File"_s);
    // Bytes become kilobytes of 1024, so 2048 bytes show as 2.
    P_TamKB->setText(text::formatFloat(u"#,##0"_s, double(info.size()) / 1024.0));
    L_Tam->setText(texto("Tamanho") + u" (KB)"_s);
    return true;
}

// Runs in a fixed order: check the fields, the source and the destination, copy the file, insert
// its row, then refresh the screen. The copy comes first because it can fail on a taken name; no
// row is written for a file that did not arrive. Each failure before the copy leaves disk and
// table as they were.
void TF_VincularDocs::SB_SaveClick()
{
    if (!ConferePasta())
        return;
    const int idioma = PegaIdioma();
    // Tested in this order, and the first empty field ends the save, so the user gets one message
    // at a time.
    const std::pair<QLineEdit*, const char*> exigidos[] = {{EdArq, "Arquivo"}, {EdPath, "Path"}, {EdRef, "Referência"}};
    for (const auto& [campo, nome] : exigidos) {
        if (campo->text().trimmed().isEmpty()) {
            MD.execute(texto("Necessário") + u' ' + texto(nome), ui::mkInformation, idioma);
            return;
        }
    }
    const QString origem = EdPath->text().trimmed();
    const QString nome = EdArq->text().trimmed();
    // The file may have been moved or deleted since it was chosen, so the source is looked at
    // again now.
    if (!QFileInfo(origem).isFile()) {
        MD.execute(u"PATH "_s + texto("Origem") + u" - "_s + texto("INVÁLIDO"), ui::mkInformation, idioma);
        return;
    }
    if (PastaMes.isEmpty() || !QFileInfo(PastaMes).isDir()) {
        MD.execute(u"PATH "_s + texto("Destino") + u" - "_s + texto("INVÁLIDO"), ui::mkInformation, idioma);
        return;
    }
    const QString destino = PastaMes + u'/' + nome;
    // QFile::copy never replaces a file: a name taken in the month, by any
    // record, is refused here.
    const bool nomeSimples = !nome.contains(u'/') && !nome.contains(u'\\') && nome != u"."_s && nome != u".."_s;
    // A file larger than what the month's disk still takes is refused as
    // such, before the copy and after one that failed while the disk filled.
    const qint64 tamanho = QFileInfo(origem).size();
    // Reads the disk anew on every call, which is what makes the second test after a failed copy
    // meaningful.
    const auto semEspaco = [&] { return attachments::semEspaco(tamanho, sys::diskSpace(PastaMes)); };
    const auto avisaSemEspaco = [&] {
        MD.execute(texto("Não há espaço no disco para o arquivo") + u' ' + nome, ui::mkInformation, idioma);
    };
    if (semEspaco()) {
        avisaSemEspaco();
        return;
    }
    // A name with a separator is turned down before the copy is tried, since it would end up
    // outside the month folder. A failure then gets one of two messages: no space, or a general
    // copy error that points to a duplicate name.
    if (!nomeSimples || !QFile::copy(origem, destino)) {
        if (semEspaco())
            avisaSemEspaco();
        else
            MD.execute(texto("Erro ao copiar o arquivo") + u' ' + nome + u"\r\r"_s + texto("Verificar Duplicidade") + u'.',
                       ui::mkInformation, idioma);
        return;
    }
    const QString tabela = attachments::tabela();
    // The insert reports failure through its result, which lets the copied file be taken back
    // below. Doc_Path receives the month folder without the file name, and SB_ApagarClick later
    // compares that same value.
    const bool gravou = session().connection().tryWork([&] {
        session().connection().exec(
            QStringList{u"INSERT INTO "_s + tabela, u"("_s, u"Doc_CodPai, Doc_Maquina, Doc_Referencia,"_s,
                        u"Doc_Unit,   Doc_Usuario, Doc_UsuHora,"_s, u"Doc_LogWin, Doc_UsuData, Doc_Arquivo,"_s,
                        u"Doc_Path,   Doc_AnoMes"_s, u")"_s, u"values"_s, u"("_s,
                        u":Doc_CodPai, :Doc_Maquina, :Doc_Referencia,"_s, u":Doc_Unit,   :Doc_Usuario, :Doc_UsuHora,"_s,
                        u":Doc_LogWin, :Doc_UsuData, :Doc_Arquivo,"_s, u":Doc_Path,   :Doc_AnoMes"_s, u")"_s}
                .join(u'\n'),
            {{u"Doc_CodPai"_s, Ed_Codi->text().trimmed().toInt()},
             {u"Doc_Maquina"_s, Ed_Maq->text()},
             {u"Doc_Referencia"_s, EdRef->text()},
             {u"Doc_Unit"_s, Ed_Unit->text()},
             {u"Doc_Usuario"_s, Ed_Net->text()},
             {u"Doc_UsuHora"_s, Agora},
             {u"Doc_LogWin"_s, Ed_Win->text()},
             {u"Doc_UsuData"_s, Hoje},
             {u"Doc_Arquivo"_s, nome},
             {u"Doc_Path"_s, PastaMes},
             {u"Doc_AnoMes"_s, attachments::anoMesGravado(Hoje)}});
    });
    if (!gravou) {
        // A copy without its row would keep the name taken for the month.
        QFile::remove(destino);
        MD.execute(texto("Erro ao montar arquivo"), ui::mkInformation, idioma);
        return;
    }
    MD.execute(texto("Arquivo gerado com sucesso"), ui::mkInformation, idioma);
    // The fields are emptied before the list is read again, so a second click on save stops at the
    // required fields instead of trying the same file twice. The disk box is measured last, with
    // the new copy counted.
    LimpaCampos();
    CarregaLista();
    MostraDisco();
}

void TF_VincularDocs::AvisaAbertura(int codigo)
{
    const int idioma = PegaIdioma();
    // A code without a text gives an empty string, and then no message appears.
    const QString erro = attachments::textoErroAbertura(codigo, idioma);
    if (!erro.isEmpty())
        MD.execute(erro + u"\r\r"_s + texto("AVISAR SUPERVISÃO"), ui::mkInformation, idioma);
}

// Opens the current row's file with the program the desktop has for it, and turns whatever goes
// wrong into one of the shell codes that AvisaAbertura can put into words.
void TF_VincularDocs::DBGrid1DblClick()
{
    if (!ConferePasta())
        return;
    const QString arquivo = qyDoc.active() && !qyDoc.isEmpty() ? qyDoc.fieldByName(u"Doc_Arquivo"_s).asString()
                                                                : QString();
    if (arquivo.isEmpty()) {
        MD.execute(texto("Não tem Registro selecionado"), ui::mkInformation, PegaIdioma());
        return;
    }
    const auto onde = attachments::localiza(constantes().Ed_PathAnexo.trimmed(),
                                            qyDoc.fieldByName(u"Doc_AnoMes"_s).asString(), arquivo);
    // Starts as opened (33) and is lowered by the first test that fails: 3 when the row names no
    // usable place or the month folder is gone, 2 when only the file is missing, 31 when the
    // desktop does not open it. Going from folder to file gives the most exact message.
    int codigo = attachments::kAbriu;
    if (!onde || !QFileInfo(onde->pastaMes).isDir())
        codigo = attachments::kSemPasta;
    else if (!QFileInfo(onde->arquivo).isFile())
        codigo = attachments::kSemArquivo;
    else if (!sys::openWithDesktop(onde->arquivo))
        codigo = attachments::kSemPrograma;
    if (codigo <= 32)
        AvisaAbertura(codigo);
    CarregaLista();
}

// Moves the file into the month's Delete folder and then removes its row, after two confirmations.
// The file goes first because a failed move can still stop the deletion while the row is intact.
void TF_VincularDocs::SB_ApagarClick()
{
    if (!ConferePasta())
        return;
    const int idioma = PegaIdioma();
    const QString arquivo = qyDoc.active() && !qyDoc.isEmpty() ? qyDoc.fieldByName(u"Doc_Arquivo"_s).asString()
                                                                : QString();
    if (arquivo.isEmpty()) {
        MD.execute(texto("Não tem Registro selecionado"), ui::mkInformation, idioma);
        return;
    }
    // Only a file of the attachments folder is ever moved.
    const auto onde = attachments::localiza(constantes().Ed_PathAnexo.trimmed(),
                                            qyDoc.fieldByName(u"Doc_AnoMes"_s).asString(), arquivo);
    // A row whose month text or name does not lead into the attachments folder is refused before
    // the questions, and it stays in the list.
    if (!onde) {
        AvisaAbertura(attachments::kSemPasta);
        return;
    }
    if (MD.execute(texto("DESEJA EXCLUIR ?"), ui::mkConfirmation, idioma, ui::Buttons::YesNo) != ui::mrYes)
        return;
    // The second question names the file, so the user can see which row is current before
    // agreeing.
    if (MD.execute(texto("DESEJA REALMENTE EXCLUIR ?") + u"\r\r"_s + texto("Arquivo") + u":  "_s + arquivo,
                   ui::mkConfirmation, idioma, ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    // Used only to match the row in the DELETE; the file itself is located through localiza.
    const QString caminho = qyDoc.fieldByName(u"Doc_Path"_s).asString();
    // When the file is already gone there is nothing to move, and only the row is removed. That is
    // how a row left without its file can be cleared from the list.
    if (QFileInfo::exists(onde->arquivo)) {
        const QString lixeira = onde->pastaMes + u"/Delete"_s;
        sys::makeFolder(lixeira);
        if (!sys::moveReplacing(onde->arquivo, lixeira + u'/' + arquivo)) {
            // The row stays while its file does: a file no row names would
            // keep its name taken for the month.
            MD.execute(texto("Erro ao mover o arquivo") + u' ' + arquivo, ui::mkInformation, idioma);
            // The list is read again after a failed move too, so the screen shows the row that was
            // kept.
            CarregaLista();
            return;
        }
    }
    db::Connection& c = session().connection();
    c.tryWork([&] {
        // The row is matched by owner, code, file name and folder instead of its key. The save
        // refuses a name already present in the month folder, so these values point to one
        // attachment.
        c.exec(u"DELETE from "_s + attachments::tabela()
                   + u"\nwhere Doc_CodPai  = :pp1\n  and Doc_Unit    = :pp2\n  and Doc_Arquivo = :pp3\n  and Doc_Path    = :pp4"_s,
               {{u"pp1"_s, qyDoc.fieldByName(u"Doc_CodPai"_s).asInteger()},
                {u"pp2"_s, qyDoc.fieldByName(u"Doc_Unit"_s).asString()},
                {u"pp3"_s, arquivo},
                {u"pp4"_s, caminho}});
    });
    CarregaLista();
}

// The export object lives until the method ends and so spans the whole export, including an early
// end. The row count is handed over first, because GeraExcel advances the progress bar by one for
// each row.
void TF_VincularDocs::SB_ExcelClick()
{
    if (!ConferePasta())
        return;
    // The list is on its first row again afterwards, and the button comes
    // back whatever way the export ends.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &qyDoc, excel::RowAfter::First});
    ExportaExcel(MD, [&] {
        exporta.countRows(Ed_Qte->text().toInt());
        GeraExcel();
    });
}

// Lays the sheet out as the title in row 1, an empty row 2, headings in row 3 and data from row 4
// on. It walks the same query the grid shows, which moves the grid's current row; the export
// object in SB_ExcelClick puts it back.
void TF_VincularDocs::GeraExcel()
{
    excel::Workbook book;
    excel::Sheet& sheet = book.activeSheet();
    sheet.cell(1, 1).setValue(Ed_TP1->text());
    sheet.range(1, 1, 1, kColunas).merge();
    for (int c = 0; c < kColunas; ++c)
        sheet.cell(3, c + 1).setValue(texto(kColunasLista[c].titulo));
    // Holds the last row written. Five attachments end at row 8, and an empty list leaves it at 3,
    // so the styling then covers the headings alone.
    int linha = 3;
    if (qyDoc.active()) {
        for (qyDoc.first(); !qyDoc.eof(); qyDoc.next()) {
            ++linha;
            // Fills columns A and B from the date and time fields, which is why the loop below
            // starts at index 2, column C.
            excel::writeStamp(sheet, linha, 1, qyDoc.fieldByName(u"Doc_UsuData"_s), qyDoc.fieldByName(u"Doc_UsuHora"_s));
            // The "@" format marks the cells as text, so a reference such as "00123" keeps its
            // zeros.
            for (int c = 2; c < kColunas; ++c)
                sheet.cell(linha, c + 1)
                    .setNumberFormat(u"@"_s)
                    .setValue(qyDoc.fieldByName(QString::fromUtf8(kColunasLista[c].campo)).asString());
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        }
    }
    excel::styleList(sheet, sheet.range(1, 1, 1, kUltimaColuna), sheet.range(3, 1, 3, kUltimaColuna), linha);
    // The window title is handed over with the workbook, so it must already be translated, as
    // FormShow does.
    ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
}

void TF_VincularDocs::SB_ChangeClick()
{
    // What the change list of attachments would show is not settled: the
    // button only checks the folder.
    ConferePasta();
}

// Like the calculator below, this does not use the attachments, yet it too stays closed until a
// folder is configured.
void TF_VincularDocs::SB_CalendarioClick()
{
    if (ConferePasta())
        AbreCalendario();
}

void TF_VincularDocs::SB_CalculadoraClick()
{
    if (ConferePasta())
        AbreCalculadora();
}

void TF_VincularDocs::SB_FecharClick()
{
    // Told like every button, but never kept from leaving.
    ConferePasta();
    close();
}
