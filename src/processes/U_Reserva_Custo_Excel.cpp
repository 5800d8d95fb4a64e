/*
 * Exports the costs of the current process to a workbook, started from a small dialog.
 * SB_ConfirmaClick runs ExportaCustos, which writes title, process block and column titles, then
 * the slots and the open-ended rows. Both kinds of cost go through leCusto into a CustoExcel, so a
 * single writer, EscreveLinhaCusto, lays out the cells. The data comes from the session's shared
 * queries at their current position. The line counter is passed by reference from one step to the
 * next, so the order of the calls decides where each cost lands.
 */
#include "processes/U_Reserva_Custo_Excel.h"

#include "calendar/U_Periodo.h"
#include "company/U_Endereco.h"
#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// The columns the sheet writes, by their letters.
namespace colCusto {
// Column numbers count from 1, so they go straight into cell() and range(). K is the last column
// written; X only bounds the autofit.
enum : int { A = 1, B = 2, E = 5, H = 8, I = 9, K = 11, X = 24 };
} // namespace colCusto

// A label of the process block: bold, left, text.
void rotulo(excel::Sheet& s, int linha, int coluna, const QString& texto)
{
    // "@" is Excel's text format; it goes on before the value, so a text made of digits enters a
    // cell that is already text.
    s.cell(linha, coluna).setNumberFormat(u"@"_s).setHorizontalAlignment(excel::AlignLeft).setBold().setValue(texto);
}

// A value of the process block: merged over its columns, left, text.
void valor(excel::Sheet& s, int linha, int de, int ate, const QString& texto)
{
    // The text goes into the first cell of the merged range, the one whose content a merged range
    // shows.
    s.range(linha, de, linha, ate).merge().setHorizontalAlignment(excel::AlignLeft).setNumberFormat(u"@"_s);
    s.cell(linha, de).setValue(texto);
}

QString campoProcesso(const char* nome)
{
    // Reads the row qyServ stands on, so the caller must have positioned that query.
    return session().serv().qyServ.fieldByName(QLatin1String(nome)).asString();
}

} // namespace

// ---------------------------------------------------------------- screen

TF_Reserva_Custo_Excel::TF_Reserva_Custo_Excel(QWidget* owner)
    : ui::Form(owner, "F_Reserva_Custo_Excel", u"Opções"_s, TitleButtons::None, ShowHandler::Once)
{
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // A QFrame takes no focus by default. FormShow puts the focus here, so neither button holds it
    // when the screen opens.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Confirma = ui::textButton(Panel1, "SB_Confirma", u"Confirma"_s, u"Excel"_s);
    SB_Sair = ui::textButton(Panel1, "SB_Sair", u"X"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout(Panel1);
    botoes->addWidget(SB_Confirma);
    botoes->addStretch();
    botoes->addWidget(SB_Sair);

    GB_Incluir = named(new QGroupBox(u"Incluir"_s, this), "GB_Incluir");
    ProgressBar1 = named(new QProgressBar(GB_Incluir), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 15);
    ProgressBar1->setValue(0);
    (new QVBoxLayout(GB_Incluir))->addWidget(ProgressBar1);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(GB_Incluir);

    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Sair, &QToolButton::clicked, this, [this] { SB_SairClick(); });
    registerTexts();
}

void TF_Reserva_Custo_Excel::FormShow()
{
    setWindowTitle(Tr(u"Opções"_s) + u" - Excel"_s);
    // Blanks the caption the constructor gave the group, leaving the bar in an untitled frame.
    GB_Incluir->setTitle(QString());
    Panel1->setFocus();
}

void TF_Reserva_Custo_Excel::SB_ConfirmaClick()
{
    // Becomes true only as the last step of the export, so any exception before it leaves the
    // screen open. The close waits until the inner block has ended and `exporta` has given back
    // the button and the bar.
    bool feito = false;
    {
        // Whatever way the export ends, the button and the bar come back: a
        // failure is told and the user may try again.
        excel::ListExport exporta({SB_Confirma, ProgressBar1});
        // A fixed count equal to the top of the bar's range in the constructor; it does not follow
        // the number of costs written.
        exporta.countRows(15);
        ExportaExcel(MD, [this, &feito] {
            excel::Workbook book;
            ExportaCustos(book);
            // Assigned only once saveAndOpen has returned, so a failed export keeps the path of
            // the previous workbook.
            Arquivo = book.saveAndOpen(session().settings(),
                                       Tr(u"Custos"_s) + u" "_s + campoProcesso("Sv_Referencia"));
            feito = true;
        });
    }
    if (feito)
        close();
}

void TF_Reserva_Custo_Excel::SB_SairClick()
{
    close();
}

// ---------------------------------------------------------------- workbook

SiglasMoeda SiglasAtivas()
{
    SiglasMoeda siglas;
    // A query of its own on the session's connection, so the queries the cost screen is showing
    // are not moved.
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s, u"where Mo_Inativo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsBoolean(false);
    q.open();
    for (q.first(); !q.eof(); q.next())
        siglas.insert(q.field(0).asInteger(), q.field(1).asString());
    q.close();
    return siglas;
}

void ExportaCustos(excel::Workbook& book)
{
    excel::Sheet& s = book.activeSheet();
    QString razao;
    {
        // The address form is built only to read the company name and is gone at the end of this
        // block; the text is copied out first.
        const TF_Endereco endereco;
        razao = endereco.EditRazao;
    }
    // "Master " keeps its blank: the title reads "Master  - Custos" for every
    // kind of process, as the users know it.
    const QString titulo = u"Master "_s + u" - "_s + Tr(u"Custos"_s);
    s.range(1, colCusto::A, 1, colCusto::K).merge();
    s.cell(1, colCusto::A).setValue(razao + u" - "_s + titulo);

    // Read once here and handed to both cost writers, so a currency needs no query per line.
    const SiglasMoeda siglas = SiglasAtivas();
    EscreveCabecalhoProcesso(s);
    EscreveTitulosCustos(s);
    int linha = 8; // the titles' line; the costs follow it
    EscreveTaxasCustos(s, linha, siglas);
    EscreveCustosNew(s, linha, siglas);

    s.range(1, colCusto::A, 2, colCusto::A).setFontColorBgr(excel::kRed).setBold();
    // Runs after the cost lines are written, so the widths can take their content into account.
    s.autoFit(colCusto::A, colCusto::X, 4, 27);
}

void EscreveCabecalhoProcesso(excel::Sheet& s)
{
    rotulo(s, 3, colCusto::A, Tr(u"Referencia"_s));
    valor(s, 3, colCusto::B, colCusto::E, campoProcesso("Sv_Referencia"));
    rotulo(s, 3, colCusto::H, Tr(u"Documento"_s));
    valor(s, 3, colCusto::I, colCusto::K, campoProcesso("Sv_NrConhecimento"));

    rotulo(s, 4, colCusto::A, Tr(u"Data"_s));
    // Does not use valor(), because that would make the cell text; here it gets the date mask and
    // a real date. Without a date the merged cell stays empty.
    s.range(4, colCusto::B, 4, colCusto::E).merge().setHorizontalAlignment(excel::AlignLeft).setNumberFormat(MascaraExcelData());
    const QDate data = session().serv().qyServ.fieldByName(u"Sv_Data"_s).asDate();
    if (db::dateSet(data))
        s.cell(4, colCusto::B).setValue(data);

    rotulo(s, 5, colCusto::A, Tr(u"Descrição"_s));
    valor(s, 5, colCusto::B, colCusto::E, campoProcesso("Sv_Descricao"));
    rotulo(s, 6, colCusto::A, Tr(u"Cliente"_s));
    valor(s, 6, colCusto::B, colCusto::E, campoProcesso("Sv_ClienteFanta"));
}

void EscreveTitulosCustos(excel::Sheet& s)
{
    // Eleven titles for columns A to K, in the order of the cells in EscreveLinhaCusto. A column
    // added or moved in one list must change in the other too.
    const struct {
        QString titulo;
        int alinhamento;
    } titulos[] = {
        {Tr(u"Nome"_s), excel::AlignLeft},
        {Tr(u"Original"_s), excel::AlignRight},
        {u"$"_s, excel::AlignCenter},
        {u"St"_s, excel::AlignCenter},
        {Tr(u"Fornecedor"_s), excel::AlignLeft},
        {u"."_s, excel::AlignCenter},
        {Tr(u"Pagamento"_s), excel::AlignCenter},
        {Tr(u"Taxa"_s), excel::AlignRight},
        {Tr(u"Pagamento"_s) + u" "_s + session().constantes().EdLocSigla, excel::AlignRight},
        {Tr(u"Cancelado"_s), excel::AlignCenter},
        {Tr(u"Por"_s), excel::AlignLeft},
    };
    excel::Range celula = s.cell(8, colCusto::A);
    for (const auto& t : titulos) {
        celula.setHorizontalAlignment(t.alinhamento).setBold().setValue(t.titulo);
        celula = celula.next();
    }
}

namespace {

// Where a cost line's values are: the columns of a slot or of a row (null:
// the line has none).
struct ColunasCusto {
    // For a slot these are endings that slot::coluna completes with "Cus" and the slot number; for
    // a row they are whole field names. The last two must be null together, since leCusto tests
    // only `cancelamento`.
    const char *valor, *nome, *moeda, *lado, *fornecedor, *pagamento, *taxa, *reais, *cancelamento, *canceladoPor;
};

// The line of one slot or row; false for a value of 0, which gives no line.
bool leCusto(const std::function<db::Field(const char*)>& campo, const ColunasCusto& col, const SiglasMoeda& siglas,
             CustoExcel& c)
{
    // Read first, so a line without a value costs no further reads. Only an exact 0 is skipped: a
    // negative value still gives a line.
    c.valor = campo(col.valor).asFloat();
    if (c.valor == 0)
        return false;
    c.nome = campo(col.nome).asString();
    // A code missing from the hash, such as that of an inactive currency, gives an empty symbol,
    // and the cost is still written.
    c.sigla = siglas.value(campo(col.moeda).asInteger());
    c.lado = campo(col.lado).asString();
    c.fornecedor = campo(col.fornecedor).asString();
    c.pagamento = db::dateSetText(campo(col.pagamento).asDate());
    c.taxa = campo(col.taxa).asFloat();
    c.reais = campo(col.reais).asFloat();
    if (col.cancelamento) {
        c.cancelamento = db::dateSetText(campo(col.cancelamento).asDate());
        c.canceladoPor = campo(col.canceladoPor).asString();
    }
    return true;
}

} // namespace

void EscreveTaxasCustos(excel::Sheet& s, int& linha, const SiglasMoeda& siglas)
{
    db::Query& q = session().serv().qyCusto;
    // Without a cost row `linha` stays as it came, and the open-ended rows then start directly
    // under the titles.
    if (!q.active() || q.isEmpty())
        return;
    static const ColunasCusto slot{"VlrOri", "Nome", "Md", "Pgto", "FoNom", "PgtoDt", "Taxa", "Reais", "CancDt",
                                   "CancUsu"};
    // Before `::` the language ignores variables, so `slot::` is not hidden by the local `slot`
    // declared above.
    slot::paraCada([&](int n) {
        CustoExcel c;
        if (leCusto([&](const char* nome) { return q.fieldByName(slot::coluna(u"Cus"_s, n, QLatin1String(nome))); },
                    slot, siglas, c))
            EscreveLinhaCusto(s, linha, c);
    });
}

void EscreveCustosNew(excel::Sheet& s, int& linha, const SiglasMoeda& siglas)
{
    db::Query& q = session().serv().qyCusServNew;
    if (!q.active())
        return;
    static const ColunasCusto linhaNova{"Csn_Valor", "Csn_Nome", "Csn_Moeda", "Csn_PpCc", "Csn_ForneNome",
                                        "Csn_PgtoData", "Csn_PgtoTaxa", "Csn_PgtoValor", nullptr, nullptr};
    // Moves the same query the cost screen works on, without restoring its row. An empty query is
    // at its end at once and writes nothing.
    for (q.first(); !q.eof(); q.next()) {
        // Fresh for each row, so nothing of the previous cost can remain in a field that leCusto
        // leaves alone, such as the cancellation.
        CustoExcel c;
        if (leCusto([&](const char* nome) { return q.fieldByName(QLatin1String(nome)); }, linhaNova, siglas, c))
            EscreveLinhaCusto(s, linha, c);
    }
}

void EscreveLinhaCusto(excel::Sheet& s, int& linha, const CustoExcel& c)
{
    ++linha;
    const QString duas = MascaraExcelDuasCasas();
    const QString seis = MascaraExcelSeisCasas();
    // `numero` decides which members count: `formato` and `valor` for a number, `texto` for a
    // text. The sixth cell has no content and keeps column F free under its "." title.
    const struct {
        bool numero;
        QString formato; // of a number; a text cell is "@"
        int alinhamento;
        QString texto;
        double valor;
    } celulas[] = {
        {false, {}, excel::AlignLeft, c.nome, 0},
        {true, duas, excel::AlignRight, {}, c.valor},
        {false, {}, excel::AlignCenter, c.sigla, 0},
        {false, {}, excel::AlignCenter, c.lado, 0},
        {false, {}, excel::AlignLeft, c.fornecedor, 0},
        {false, {}, excel::AlignCenter, {}, 0},
        {false, {}, excel::AlignCenter, c.pagamento, 0},
        {true, seis, excel::AlignRight, {}, c.taxa},
        {true, duas, excel::AlignRight, {}, c.reais},
        {false, {}, excel::AlignCenter, c.cancelamento, 0},
        {false, {}, excel::AlignLeft, c.canceladoPor, 0},
    };
    excel::Range celula = s.cell(linha, colCusto::A);
    for (const auto& v : celulas) {
        // A number format the separators do not give leaves the cell general.
        if (!v.numero)
            celula.setNumberFormat(u"@"_s);
        else if (!v.formato.isEmpty())
            celula.setNumberFormat(v.formato);
        celula.setHorizontalAlignment(v.alinhamento);
        if (v.numero) {
            // A rate or paid amount of 0 leaves the cell blank instead of showing a zero, as for a
            // cost not yet paid. The cost's own value cannot be 0 here, since leCusto has dropped
            // those.
            if (v.valor != 0)
                celula.setValue(v.valor);
        } else if (!v.texto.isEmpty()) {
            celula.setValue(v.texto);
        }
        celula = celula.next();
    }
}
