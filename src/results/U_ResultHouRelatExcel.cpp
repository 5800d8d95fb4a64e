/*
 * Turns each master row of the list into one sheet row per house, with the house's income, cost
 * and commission and its share of the master's cost. DescreveExcelResultHouse lays out the
 * columns, LeProprios starts a run, and EscreveLinhas writes the rows, calling LeLote whenever the
 * pass enters a new batch of masters. They share the Leitura object, whose `campos` map carries
 * each house's values to the cells. Currencies without a rate gather there during the run;
 * FechaPlanilha words them into falta_ and ExportacaoConcluida shows the note, so that order has
 * to hold.
 */
#include "results/U_ResultHouRelatExcel.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Relat.h"
#include "periodo/LotesDaPassagem.h"
#include "periodo/PlanilhaPeriodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Book_AvInstru.h"
#include "results/RateioHouse.h"
#include "results/U_ResultHouRelatPre.h"
#include "results/ResultPeriodoPL.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// Sets both the slot columns named in the SELECT and the field positions read back, so the slot
// tables must all have columns numbered from 1 to this value.
constexpr int kSlots = 14;
constexpr int kComissoes = 4;

// One amount line as its table holds it.
struct Linha {
    int moeda = 0;
    // Which side the amount is on, as stored in the Pgto or PpCc column; it stays empty for
    // commissions, which are read without one.
    QString lado;
    double valor = 0;
};
using Linhas = QHash<int, std::vector<Linha>>;

// A house's fields the workbook reads, in the order of its statement's
// columns after the key and the master (kCamposHouse).
struct House {
    int codigo = 0;
    int master = 0;
    // Texts first and then the two numbers, so kCubagem and kVendCod can index it directly; a
    // field added to the name lists moves these places by itself.
    std::vector<QVariant> campos;
};

// The reads of one batch of the listed masters, each a statement over the
// batch's masters naming only the columns the rows use: a table's other
// columns (a charge row has a hundred and thirty) would be held for the
// whole batch and read for nothing.
struct Leituras {
    db::Query busca;
    // The batch's masters, and their houses once read: the house's own
    // lines are read by the house's key, on its own index.
    QList<int> masters, houses;
    // Counted here for one batch; LeLote adds it to the form's Consultas at its end.
    int consultas = 0;

    // Every statement passed here filters by `IN (:lista)`, which stands for the keys. All reads
    // share `busca`, so each caller closes it on leaving its scope before the next statement is
    // opened.
    void abre(const QStringList& sql, const QList<int>& chaves)
    {
        relatorio::AbreSobreChaves(busca, sql, chaves);
        ++consultas;
    }
    void abre(const QStringList& sql) { abre(sql, masters); }
    // The index of the statement's column `nome`, resolved once per statement.
    int coluna(const QString& nome) { return busca.fieldByName(nome).index(); }

    // The first row of a slot table per key; slots with a value of 0 count nothing.
    void slotsPorChave(Linhas& destino, const QString& tabela, const QString& chave,
                       const QString& prefixo, const QString& lado, const QStringList& onde, const QList<int>& chaves)
    {
        // A batch whose masters have no houses gives no keys: no statement is run and `destino`
        // keeps what it had.
        if (chaves.isEmpty())
            return;
        QStringList colunas{chave};
        for (int n = 1; n <= kSlots; ++n) {
            // With prefix Adc and side Pgto, the first slot gives Adc_Tx1VlrOri, Adc_Tx1Md and
            // Adc_Tx1Pgto. The loop below counts on these three staying together in this order.
            const QString tx = prefixo + u"_Tx"_s + QString::number(n);
            colunas << tx + u"VlrOri"_s << tx + u"Md"_s << tx + lado;
        }
        QStringList sql{u"SELECT "_s + colunas.join(u", "_s) + u" from "_s + tabela};
        sql << onde;
        abre(sql, chaves);
        const db::CloseOnExit fecha(busca);
        // The columns come in the order named: the key, then each slot's
        // value, currency and side.
        QSet<int> vistos;
        // Which row is first depends on the ORDER BY in `onde`: the callers order by the table's
        // own code, so the row with the lowest code counts and later rows of the same key are
        // skipped.
        for (busca.first(); !busca.eof(); busca.next()) {
            const int k = busca.field(0).asInteger();
            if (vistos.contains(k))
                continue;
            vistos.insert(k);
            // The reference stays good through the slot loop because nothing else is inserted in
            // `destino` meanwhile. A key whose slots are all 0 gets an empty list, which Soma adds
            // up to 0 just like a missing key.
            auto& v = destino[k];
            for (int n = 0; n < kSlots; ++n) {
                // Slot n takes three fields after the key: n = 0 reads 1, 2 and 3, and n = 13
                // reads 40, 41 and 42.
                const int c = 1 + 3 * n;
                const double valor = busca.field(c).asFloat();
                if (valor != 0)
                    v.push_back({busca.field(c + 1).asInteger(), busca.field(c + 2).asString(), valor});
            }
        }
    }

    // Unlike slotsPorChave, every row of a key counts here, as each holds a single amount. Rows
    // are appended, so calling both on one `destino` adds the two tables' lines together.
    void linhasPorChave(Linhas& destino, const QString& chave, const QString& valor,
                        const QString& moeda, const QString& lado, const QStringList& sql, const QList<int>& chaves)
    {
        if (chaves.isEmpty())
            return;
        abre(sql, chaves);
        const db::CloseOnExit fecha(busca);
        // Looked up by name once, before the walk, so the statement may list its columns in any
        // order and no row pays for the search.
        const int cChave = coluna(chave), cValor = coluna(valor), cMoeda = coluna(moeda), cLado = coluna(lado);
        for (busca.first(); !busca.eof(); busca.next()) {
            const double v = busca.field(cValor).asFloat();
            if (v != 0)
                destino[busca.field(cChave).asInteger()].push_back(
                    {busca.field(cMoeda).asInteger(), busca.field(cLado).asString(), v});
        }
    }
};

// The lines of `chave` converted and added up; a key without lines adds 0.
double Soma(const rateio::Taxas& t, const Linhas& linhas, int chave, rateio::FaltaTaxa& falta)
{
    // constFind leaves the map as it is, where operator[] would add an empty entry for each house
    // without lines.
    const auto i = linhas.constFind(chave);
    if (i == linhas.constEnd())
        return 0;
    double total = 0;
    // Converte gets `falta` along with each line, so one missing rate is noted for the end of the
    // run instead of stopping the sum.
    for (const Linha& l : *i)
        total += rateio::Converte(t, l.moeda, l.lado, l.valor, &falta);
    return total;
}

const QString kDasHouses = u"where Sv_CodMaster IN (:lista)"_s;

// The figures of a house row, beside its own fields, by these names.
const QString kCasas = u"Rateio_Casas"_s;
const QString kReceita = u"Rateio_Receita"_s;
const QString kCusto = u"Rateio_Custo"_s;
const QString kComissao = u"Rateio_Comissao"_s;
const QString kParte = u"Rateio_Parte"_s;
const QString kParteEscrita = u"Rateio_ParteEscrita"_s;
const QString kFaltaM3 = u"Rateio_FaltaM3"_s;
const QString kResultado = u"Rateio_Resultado"_s;
const QString kLucro = u"Rateio_Lucro"_s;
const QString kMoeda = u"Rateio_Moeda"_s;

// The house's own fields the workbook reads, as texts; weight and cubage as numbers.
const QStringList kTextosHouse{u"Sv_Referencia"_s,    u"Sv_ClienteFanta"_s,   u"Sv_ExportaNome"_s,
                               u"Sv_ImportaNome"_s,   u"Sv_NrConhecimento"_s, u"Sv_VendCod"_s,
                               u"Sv_VendNome"_s,      u"Sv_CustNome"_s,       u"Sv_Transf_RefCota"_s,
                               u"Sv_IntegraModal"_s,  u"Sv_IntegraRef"_s,     u"Sv_FilialNome"_s,
                               u"Det_PortoDesNome"_s, u"Det_TermDesNome"_s,   u"Ve_TipoComissao"_s,
                               u"Cl_VendImpoNome"_s};
const QStringList kNumerosHouse{u"Sv_Peso"_s, u"Sv_Cubagem"_s};
const QStringList kCamposHouse = kTextosHouse + kNumerosHouse;
// Places in House::campos.
const int kCubagem = int(kCamposHouse.indexOf(u"Sv_Cubagem"_s));
// Found by name when the program starts, which needs kCamposHouse to be defined above in this same
// file; a name absent from it would give -1 and index outside `campos`.
const int kVendCod = int(kCamposHouse.indexOf(u"Sv_VendCod"_s));
// The figures a house row gives its cells after its own fields, in the
// order EscreveLinhas sets them.
const QStringList kFiguras{kCasas, kReceita, kCusto, kComissao, kParte, kParteEscrita, kFaltaM3, kResultado, kLucro, kMoeda};

// The list's fields every master row reads, whatever is ticked.
const QStringList kCamposMaster{u"Mat_Codigo"_s, u"Cs_Codigo"_s, u"Cs_ResultMoeda"_s, u"Mat_RefMaster"_s};

// An amount in the two-decimal mask, written when `escrito`.
void Valor(excel::Range& r, double v, bool escrito)
{
    planilha::ValorFormatado(r, MascaraExcelDuasCasas(), v, escrito);
}

// Cell for an amount that shows only when it is not 0. The field name is captured by value because
// the lambda outlives this call and runs later for each row.
relatorio::CelulaExcel Figura(const QString& campo)
{
    relatorio::CelulaExcel c;
    c.escreve = [campo](excel::Range& r, const relatorio::LinhaExcel& l) {
        const double v = l.valor(campo).toDouble();
        Valor(r, v, v != 0);
    };
    return c;
}

} // namespace

namespace relatorio {

// Fills the description with the columns tied to check boxes and then the eight closing ones.
// Cells read their values by field name, so the names used here must be among the list's fields or
// among those EscreveLinhas puts in `campos`.
void DescreveExcelResultHouse(Descricao& d)
{
    const auto texto = [](const QString& campo, int alinha = 0) { return CelulaExcel{Celula::Texto, campo, alinha, {}, {}}; };
    const auto data = [](const QString& campo) { return CelulaExcel{Celula::Data, campo, 0, {}, {}}; };
    const auto coluna = [](const char* caixa, const QString& legenda, std::vector<CelulaExcel> celulas) {
        // A braced list is evaluated from left to right, so the size is taken before `celulas` is
        // moved away. Each cell gets an empty heading of its own, to be filled by the caption or
        // by calculaTitulos.
        return ColunaExcel{QLatin1String(caixa), legenda, QStringList(int(celulas.size()), QString()),
                           std::move(celulas)};
    };
    CelulaExcel viagem = texto({});
    viagem.calcula = [](const LinhaExcel& l) { return NomeViagem(l.texto(u"Mat_TipoExpImp"_s)); };
    // A computed cell has no field of its own, so `le` declares the one its function reads.
    viagem.le = {u"Mat_TipoExpImp"_s};
    CelulaExcel carga{Celula::Simples, {}, excel::AlignCenter, {}, {}};
    carga.calcula = [](const LinhaExcel& l) { return aviso::TipoCargaLocal(l.texto(u"Mat_Carga"_s), session().constantes().EdLocPais); };
    carga.le = {u"Mat_Carga"_s};
    // The order here is the order of the columns on the sheet. Places 11 and 17 are used by number
    // below, so a column put in before them means changing those numbers too.
    d.excel = {
        coluna("CB_RefHouse", u"Ref. House"_s, {texto(u"Sv_Referencia"_s)}),
        coluna("CB_Cliente", u"Cliente"_s, {texto(u"Sv_ClienteFanta"_s)}),
        coluna("CB_Export", u"Exportador"_s, {texto(u"Sv_ExportaNome"_s)}),
        coluna("CB_Impoet", u"Importador"_s, {texto(u"Sv_ImportaNome"_s)}),
        coluna("CB_Viagem", u"Viagem"_s, {viagem}),
        coluna("CB_FinOpe", u"Finalização Operacional"_s, {data(u"Mat_FinalOperDt"_s)}),
        coluna("CB_Destino", u"Destino"_s, {texto(u"Det_PortoDesNome"_s)}),
        coluna("CB_TermDes", u"Terminal"_s, {texto(u"Det_TermDesNome"_s)}),
        coluna("CB_Conhe", u"Conhecimento"_s, {texto(u"Sv_NrConhecimento"_s)}),
        coluna("CB_Peso", u"Peso"_s, {{Celula::TresCasas, u"Sv_Peso"_s, 0, {}, {}}}),
        coluna("CB_Cuba", u"Cubagem"_s, {{Celula::TresCasas, u"Sv_Cubagem"_s, 0, {}, {}}}),
        coluna("CB_RefMaster", u"Ref. Master/Carga"_s, {texto(u"Mat_RefMaster"_s), carga}),
        coluna("CB_Inclusao", u"Data Inclusão"_s, {data(u"Mat_InclusaoDt"_s)}),
        coluna("CB_Origem", u"Origem"_s, {texto(u"Mat_OriPortoNome"_s)}),
        coluna("CB_TermOri", u"Terminal"_s, {texto(u"Mat_OriTermNome"_s)}),
        coluna("CB_Agente", u"Agente"_s, {texto(u"Mat_AgenteNome"_s)}),
        coluna("CB_Transp", u"Transportadora"_s, {texto(u"Mat_OriTranspNome"_s)}),
        coluna("CB_Vendedor", u"Vendedor"_s,
               {texto(u"Sv_VendNome"_s), texto(u"Ve_TipoComissao"_s), texto(u"Cl_VendImpoNome"_s)}),
        coluna("CB_Customer", u"Customer"_s, {texto(u"Sv_CustNome"_s)}),
        coluna("CB_Finaliza", u"Finalização Financeira"_s, {data(u"Cs_Finaliza"_s)}),
        coluna("CB_Carrega", u"Data Carregamento"_s, {data(u"Mat_CarregDt"_s)}),
        coluna("CB_PrevSaida", u"Previsão de Saída"_s, {data(u"Mat_PrevSaidaDt"_s)}),
        coluna("CB_Saida", u"Saida Efetiva"_s, {data(u"Mat_SaidaRealDt"_s)}),
        coluna("CB_Cota", u"Routing"_s, {texto(u"Sv_Transf_RefCota"_s)}),
        coluna("CB_Integra", u"Integração"_s,
               {{Celula::Simples, u"Sv_IntegraModal"_s, excel::AlignCenter, {}, {}}, texto(u"Sv_IntegraRef"_s)}),
        coluna("CB_Filial", u"Filial"_s, {texto(u"Sv_FilialNome"_s)}),
    };
    // Headed by the box's caption as shown, but for the columns of several cells.
    d.excel[11].calculaTitulos = [] { return QStringList{u"Ref. Master"_s, Tr(u"Carga"_s)}; };
    // One heading for each of the column's three cells, in the same order: the house's seller, the
    // commission type and the client's seller.
    d.excel[17].calculaTitulos = [] {
        return QStringList{Tr(u"Vendedor"_s) + u" (House)"_s, Tr(u"Sigla"_s), Tr(u"Vendedor"_s) + u" (Cliente)"_s};
    };
    d.tituloDaCaixa = true;
    d.caixasPorColuna = 9;
    d.externa = false;
    d.periodoExcel = false;
    d.chaveLinha = u"Mat_Codigo"_s;
    // These eight headings match the eight cells of `finais` by position. They are built in a
    // function so that Tr runs when the headings are asked for, not when the description is made.
    d.titulosFinais = [] {
        return QStringList{u"H"_s,
                           u"House "_s + Tr(u"Receita"_s),
                           u"House "_s + Tr(u"Custo"_s),
                           u"House "_s + Tr(u"Comissão"_s),
                           u"Master "_s + Tr(u"Custo"_s),
                           u"Result Final"_s,
                           Tr(u"Moeda"_s),
                           u"P/L"_s};
    };
    CelulaExcel casas;
    casas.escreve = [](excel::Range& r, const LinhaExcel& l) {
        r.setValue(l.valor(kCasas).toInt()).setNumberFormat(u"###.###.##0"_s).setHorizontalAlignment(excel::AlignCenter);
    };
    CelulaExcel parte;
    // Three outcomes: a share flagged as lacking cubage shows a text instead of a number,
    // otherwise the amount is written if the apportionment marked it so, and if not the cell gets
    // no amount. The mark is kept apart from the value, so this cell does not use the test for 0
    // that Figura makes.
    parte.escreve = [](excel::Range& r, const LinhaExcel& l) {
        if (l.valor(kFaltaM3).toBool())
            r.setValue(Tr(u"Falta"_s) + u" M3"_s).setHorizontalAlignment(excel::AlignRight);
        else
            Valor(r, l.valor(kParte).toDouble(), l.valor(kParteEscrita).toBool());
    };
    CelulaExcel moeda;
    moeda.escreve = [](excel::Range& r, const LinhaExcel& l) {
        r.setValue(l.texto(kMoeda)).setHorizontalAlignment(excel::AlignCenter);
    };
    CelulaExcel lucro;
    lucro.escreve = [](excel::Range& r, const LinhaExcel& l) {
        const bool sim = l.valor(kLucro).toBool();
        r.setValue(Tr(sim ? u"Lucro"_s : u"Prejuizo"_s))
            .setNumberFormat(u"@"_s)
            .setFontColorBgr(sim ? excel::kBlue : excel::kRed);
    };
    // This order follows titulosFinais, not kFiguras: the currency stands before the profit mark
    // here and after it there. Cells find their values by name, so the two orders need not agree.
    d.finais = {casas, Figura(kReceita), Figura(kCusto), Figura(kComissao), parte, Figura(kResultado), moeda, lucro};
}

} // namespace relatorio

// The reads of one run: of the batch of the pass's rows in hand, the houses
// by master and their amounts; of the whole run, the day's rates, what was
// missed and the rows numbered so far.
struct TF_ResultHouRelatExcel::Leitura {
    explicit Leitura(db::Query& passagem) : lotes(passagem) {}
    // Tells when the pass has moved on to another batch and gives the keys of the batch in hand.
    relatorio::LotesDaPassagem lotes;
    QHash<int, std::vector<House>> houses;
    // The first three are keyed by house code and the last by master code; the two kinds of code
    // must not be mixed in a lookup.
    Linhas receitas, custos, comissoes, custosMaster;
    // From the result sheet's code (Cs_Codigo) to its own rates by currency.
    QHash<int, QHash<int, double>> taxasFolha;
    QHash<int, double> diarias;
    // The symbol of each result currency met, asked once a run.
    QHash<int, QString> siglas;
    // Kept for the whole run, so FechaPlanilha can name each missing currency once, however many
    // rows met it.
    rateio::FaltaTaxa falta;
    int numero = 0;
    // The fields a house row gives its cells: one set of names for the run,
    // whose values each row replaces in place (kCamposHouse's, then the
    // figures' in kFiguras' order).
    QHash<QString, QVariant> campos;
    // `campos` must not be copied while these are in use: QHash shares its data between copies,
    // and a write through an iterator would then show in both.
    std::vector<QHash<QString, QVariant>::iterator> lugares;
};

TF_ResultHouRelatExcel::TF_ResultHouRelatExcel(QWidget* owner)
    : relatorio::TF_RelatorioExcel(relatorio::DescricaoResultHouse(), "F_ResultHouRelatExcel", owner)
{
    setWindowTitle(u"Resultado por House (Rateio)"_s);
    // Listed in the order in which DescreveExcelResultHouse gives its columns; keep the two lists
    // in step when adding one.
    NomeiaCaixas({&CB_RefHouse, &CB_Cliente,  &CB_Export,   &CB_Impoet,   &CB_Viagem,    &CB_FinOpe,
                  &CB_Destino,  &CB_TermDes,  &CB_Conhe,    &CB_Peso,     &CB_Cuba,      &CB_RefMaster,
                  &CB_Inclusao, &CB_Origem,   &CB_TermOri,  &CB_Agente,   &CB_Transp,    &CB_Vendedor,
                  &CB_Customer, &CB_Finaliza, &CB_Carrega,  &CB_PrevSaida, &CB_Saida,    &CB_Cota,
                  &CB_Integra,  &CB_Filial});
    auto* normal = named(GroupBox2, "GB_Normal");
    normal->setTitle(u"NORMAL"_s);
    CB_Todos = named(CB_TodosCampos, "CB_Todos");
    Ed_Tit1 = named(EditParam1, "Ed_Tit1");
    Ed_Tit2 = named(EditParam2, "Ed_Tit2");
    SB_Cancela = named(SB_Fechar, "SB_Cancela");
    SB_Excel->setText(u"Confirma"_s);
    SB_Excel->setToolTip(u"Visualiza Excel"_s);
    // Filled by the list through ParametrosExcel under these object names. They stay hidden
    // because they only carry values: EscreveLinhas reads the side of the amounts, the kind of
    // filter and its code from them.
    Edit_Pgto = named(new QLineEdit(this), "Edit_Pgto");
    RG_Filtro = named(new QLineEdit(this), "RG_Filtro");
    Ed_Cod = named(new QLineEdit(this), "Ed_Cod");
    for (QLineEdit* oculto : {Edit_Pgto, RG_Filtro, Ed_Cod})
        oculto->hide();

    auto* aviso = named(new QGroupBox(this), "GB_Msg");
    L_Msg = named(new QLabel(aviso), "L_Msg");
    L_Msg->setWordWrap(true);
    (new QHBoxLayout(aviso))->addWidget(L_Msg);
    // The count the list hands over shows in the master box.
    GB_Master = named(new QGroupBox(u"Master"_s, this), "GB_Master");
    L_Qt = named(Label2, "L_Qt");
    L_Qt->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_Master))->addWidget(L_Qt);
    L_Qt->show();
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(aviso, 1);
    rodape->addWidget(GB_Master);
    // The inserts below rely on the form's layout being a QVBoxLayout; the cast gives null for any
    // other kind.
    auto* box = qobject_cast<QVBoxLayout*>(layout());
    box->insertWidget(0, new QLabel(u"A planilha será montada na ordem indicada abaixo."_s, this));
    // Inserted at 0 after the other label, so it ends up above it: first the choice of columns,
    // then the remark on their order.
    box->insertWidget(0, new QLabel(u"Escolher as informações que serão transportadas para Excel."_s, this));
    // The position is looked up after the two labels went in, as they pushed the group box down by
    // two.
    box->insertLayout(box->indexOf(normal) + 1, rodape);
    registerTexts();
}

// Defined here and not in the class, because deleting leitura_ needs the full definition of
// Leitura, which only this file has.
TF_ResultHouRelatExcel::~TF_ResultHouRelatExcel() = default;

// Sets the texts that depend on the user's language: 2 gives English, 3 Spanish and the rest
// Portuguese. The captions set here are put together from words translated one by one, and those
// of single-cell columns also head the sheet, since tituloDaCaixa is on.
void TF_ResultHouRelatExcel::FormShow()
{
    switch (PegaIdioma()) {
    case 2: L_Msg->setText(u"This report breaks down the Masters. The spreadsheet will show a listing of HOUSES."_s); break;
    case 3: L_Msg->setText(u"Este informe desglosa los Masters. La pantalla mostrará una lista de los HOUSES."_s); break;
    default:
        L_Msg->setText(u"Este relatório desmembra os Masters. A planilha mostrará uma listagens dos HOUSES."_s);
    }
    CB_Inclusao->setText(Tr(u"Data"_s) + u" "_s + Tr(u"Inclusão"_s));
    CB_Carrega->setText(Tr(u"Data"_s) + u" "_s + Tr(u"Carregamento"_s));
    CB_Finaliza->setText(Tr(u"Finalização Financeira"_s));
    CB_RefMaster->setText(u"Ref. Master/"_s + Tr(u"Carga"_s));
}

void TF_ResultHouRelatExcel::SB_CancelaClick()
{
    close();
}

bool TF_ResultHouRelatExcel::ConfereColunas()
{
    // These alone give no row worth a sheet.
    const QCheckBox* const fora[] = {CB_Customer, CB_Integra, CB_Filial, CB_Export, CB_Impoet};
    // Ticking just CB_Customer and CB_Filial gives false and the message; adding CB_Peso gives
    // true. With no box ticked the answer is false as well.
    const bool algum = std::any_of(Caixas().begin(), Caixas().end(), [&](QCheckBox* c) {
        return c->isChecked() && std::find(std::begin(fora), std::end(fora), c) == std::end(fora);
    });
    if (!algum)
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s), ui::mkInformation, PegaIdioma());
    return algum;
}

int TF_ResultHouRelatExcel::EscreveTopo(excel::Sheet& s, bool)
{
    // These three rows are the range EstilizaTitulos paints red, so a further heading line means
    // changing both.
    s.cell(1, 2).setValue(windowTitle());
    s.cell(2, 2).setValue(Ed_Tit1->text());
    s.cell(3, 2).setValue(Ed_Tit2->text());
    return 5;
}

void TF_ResultHouRelatExcel::EstilizaTitulos(excel::Sheet& s, bool, int linhaTitulos, int)
{
    s.range(1, 2, 3, 2).setFontColorBgr(excel::kRed).setBold();
    // DZ is column 130, a fixed right edge that FechaPlanilha uses too for fitting the widths.
    // Column 1, with the row numbers, keeps its plain style.
    s.range(linhaTitulos, 2, linhaTitulos, excel::columnNumber(u"DZ"_s)).setFontColorBgr(excel::kBlue).setBold();
}

void TF_ResultHouRelatExcel::FechaPlanilha(excel::Sheet& s, bool, int linhaTitulos, int ultimaLinha)
{
    s.autoFit(1, excel::columnNumber(u"DZ"_s), linhaTitulos, ultimaLinha + 2);
    // LeProprios emptied falta_ at the start of the run, so leaving here means no note is shown.
    if (leitura_->falta.moedas.isEmpty())
        return;
    // Sorted by code so that the note lists the currencies in the same order from run to run.
    QList<int> moedas = leitura_->falta.moedas.values();
    std::sort(moedas.begin(), moedas.end());
    // A currency the registry does not know has no symbol: its code names it.
    // A charge stored without a currency (its code empty) has no rate to
    // look for: the note says the currency is missing.
    QStringList siglas;
    bool semMoeda = false;
    for (int moeda : moedas) {
        if (moeda <= 0) {
            semMoeda = true;
            continue;
        }
        const QString sigla = PegaSiglaMoeda(moeda);
        siglas << (sigla.isEmpty() ? QString::number(moeda) : sigla);
    }
    QStringList notas;
    if (!siglas.isEmpty())
        notas << Tr(u"Falta"_s) + u" "_s + Tr(u"Taxa"_s) + u": "_s + siglas.join(u", "_s);
    if (semMoeda)
        notas << Tr(u"Falta Moeda: há cobranças gravadas sem moeda."_s);
    // Kept in the form and not shown yet; ExportacaoConcluida shows it. With codes 0, 3 and 7
    // missed and 7 without a symbol, the first note names the symbol of 3 and then "7", and the
    // second speaks of the missing currency.
    falta_ = notas.join(u"\r"_s);
}

QSet<QString> TF_ResultHouRelatExcel::CamposProprios() const
{
    return QSet<QString>(kCamposMaster.begin(), kCamposMaster.end());
}

// These names come from Leitura::campos and not from the list's query. LeProprios fills the map
// from the same two lists, so a name added to either list reaches both places.
QSet<QString> TF_ResultHouRelatExcel::CamposDasLinhas() const
{
    QSet<QString> r(kCamposHouse.begin(), kCamposHouse.end());
    r.unite(QSet<QString>(kFiguras.begin(), kFiguras.end()));
    return r;
}

void TF_ResultHouRelatExcel::LeProprios(db::Query& q)
{
    falta_.clear();
    // A fresh object for each run: the row numbers restart at 1 and no rate, symbol or missed
    // currency is carried over from the sheet before.
    leitura_ = std::make_unique<Leitura>(q);
    for (const QStringList& nomes : {kCamposHouse, kFiguras})
        for (const QString& c : nomes)
            leitura_->campos.insert(c, QVariant());
    // Set once every name is in: the places stay while no name is added.
    for (const QStringList& nomes : {kCamposHouse, kFiguras})
        for (const QString& c : nomes)
            leitura_->lugares.push_back(leitura_->campos.find(c));
    // The day's rates, the same for every row; the rest batch by batch
    // (LeLote) as the rows come.
    db::Query busca(&session().connection());
    busca.cachedUpdates = false;
    // Takes for each currency the row with the highest code among those with a rate above 0. If
    // code 10 holds 5.10 and code 12 holds 0, the rate is 5.10. A currency with no positive rate
    // is left out of the map.
    busca.SQL = QStringList{u"SELECT TxDt_Moeda, TxDt_Taxa from A_TaxasDet"_s,
                            u"where TxDt_Codigo IN (SELECT MAX(TxDt_Codigo) from A_TaxasDet"_s,
                            u"  where TxDt_Taxa > 0 Group by TxDt_Moeda)"_s};
    busca.open();
    ++Consultas;
    const db::CloseOnExit fecha(busca);
    for (busca.first(); !busca.eof(); busca.next())
        leitura_->diarias.insert(busca.field(0).asInteger(), busca.field(1).asFloat());
}

// Replaces the batch's houses, amounts and sheet rates with those of the masters now in hand. The
// houses must be read first, since their codes are the keys of the income, cost and commission
// reads. What belongs to the whole run (daily rates, symbols, missed currencies, numbering) is
// left alone.
void TF_ResultHouRelatExcel::LeLote()
{
    Leitura& r = *leitura_;
    // The reads append to these lists, so without clearing them a key met again would have its
    // amounts counted twice, and memory would grow with each batch.
    for (auto* h : {&r.receitas, &r.custos, &r.comissoes, &r.custosMaster})
        h->clear();
    r.houses.clear();
    r.taxasFolha.clear();
    Leituras l;
    l.busca.setConnection(&session().connection());
    l.busca.cachedUpdates = false;
    // Each read is walked once into the batch's own lists: its rows go as
    // they are passed instead of staying until it closes.
    l.busca.forwardOnly = true;
    l.masters = r.lotes.chaves(u"Mat_Codigo"_s);
    // With no keys the lists stay empty and nothing is added to Consultas, as no statement ran.
    if (l.masters.isEmpty())
        return;
    // The houses with their destination, seller and client: the key, the
    // master, then kCamposHouse.
    {
        // Outer joins keep a house that has no destination, seller or client; those fields come
        // back null. The ORDER BY also fixes the order of a master's houses on the sheet, as they
        // are stored and written in the order read.
        l.abre({u"SELECT Sv_Codigo, Sv_CodMaster, "_s + kCamposHouse.join(u", "_s), u"from S_Servico"_s,
                u"LEFT OUTER JOIN S_TruckDestino ON Det_Codigo = Sv_CodDestino"_s,
                u"LEFT OUTER JOIN Vendedor ON Ve_Codigo = Sv_VendCod"_s,
                u"LEFT OUTER JOIN Cliente ON Cl_Codigo = Sv_ClienteCod"_s, kDasHouses,
                u"Order by Sv_CodMaster, Sv_Codigo"_s});
        const db::CloseOnExit fecha(l.busca);
        const int textos = int(kTextosHouse.size());
        for (l.busca.first(); !l.busca.eof(); l.busca.next()) {
            House h;
            h.codigo = l.busca.field(0).asInteger();
            h.master = l.busca.field(1).asInteger();
            h.campos.reserve(size_t(kCamposHouse.size()));
            for (int c = 0; c < textos; ++c) {
                // Fields 0 and 1 are the two codes, so the 16 texts are fields 2 to 17 and weight
                // and cubage are 18 and 19. A null text is kept as an empty string.
                const db::Field f = l.busca.field(2 + c);
                h.campos.emplace_back(f.isNull() ? QString() : f.asString());
            }
            for (int c = textos; c < kCamposHouse.size(); ++c)
                h.campos.emplace_back(l.busca.field(2 + c).asFloat());
            l.houses << h.codigo;
            r.houses[h.master].push_back(std::move(h));
        }
    }
    l.slotsPorChave(r.receitas, u"S_Adicional"_s, u"Adc_CodServ"_s, u"Adc"_s, u"Pgto"_s,
                    {u"where Adc_CodServ IN (:lista)"_s, u"Order by Adc_Codigo"_s}, l.houses);
    // Added to the same `receitas`, so a house's income is the sum of its slots in S_Adicional and
    // its rows in S_AdicionalNew. Costs follow the same pattern below, for the house and for the
    // master.
    l.linhasPorChave(r.receitas, u"Adn_CodServ"_s, u"Adn_Valor"_s, u"Adn_Moeda"_s, u"Adn_PpCc"_s,
                     {u"SELECT Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_PpCc from S_AdicionalNew"_s,
                      u"where Adn_CodServ IN (:lista)"_s},
                     l.houses);
    l.slotsPorChave(r.custos, u"S_Custo"_s, u"Cus_CodServ"_s, u"Cus"_s, u"Pgto"_s,
                    {u"where Cus_CodServ IN (:lista)"_s, u"Order by Cus_Codigo"_s}, l.houses);
    l.linhasPorChave(r.custos, u"Csn_CodServ"_s, u"Csn_Valor"_s, u"Csn_Moeda"_s, u"Csn_PpCc"_s,
                     {u"SELECT Csn_CodServ, Csn_Valor, Csn_Moeda, Csn_PpCc from S_CustoNew"_s,
                      u"where Csn_CodServ IN (:lista)"_s},
                     l.houses);
    // Read apart from slotsPorChave because this table names its columns another way and has no
    // side. As there, only the first row of each house counts.
    if (!l.houses.isEmpty()) {
        QStringList colunas{u"Sc_CodServico"_s};
        for (int n = 1; n <= kComissoes; ++n)
            colunas << u"Sc_ValorOri"_s + QString::number(n) << u"Sc_MdOri"_s + QString::number(n);
        l.abre({u"SELECT "_s + colunas.join(u", "_s) + u" from S_ServComissao"_s, u"where Sc_CodServico IN (:lista)"_s,
                u"Order by Sc_Codigo"_s},
               l.houses);
        const db::CloseOnExit fecha(l.busca);
        // The key, then each commission's value and currency.
        QSet<int> vistos;
        for (l.busca.first(); !l.busca.eof(); l.busca.next()) {
            const int k = l.busca.field(0).asInteger();
            if (vistos.contains(k))
                continue;
            vistos.insert(k);
            for (int n = 0; n < kComissoes; ++n) {
                // Commission n takes two fields after the key: n = 0 reads 1 and 2, n = 3 reads 7
                // and 8.
                const double v = l.busca.field(1 + 2 * n).asFloat();
                if (v != 0)
                    r.comissoes[k].push_back({l.busca.field(2 + 2 * n).asInteger(), QString(), v});
            }
        }
    }
    // Keyed by master: this is the cost that EscreveLinhas later divides among the houses, so it
    // is read with `masters` and not with `houses`.
    l.slotsPorChave(r.custosMaster, u"S_CustoMaster"_s, u"Cum_CodMaster"_s, u"Cum"_s, u"Pgto"_s,
                    {u"where Cum_CodMaster IN (:lista)"_s, u"Order by Cum_Codigo"_s}, l.masters);
    l.linhasPorChave(r.custosMaster, u"Cmn_CodMaster"_s, u"Cmn_Valor"_s, u"Cmn_Moeda"_s, u"Cmn_PpCc"_s,
                     {u"SELECT Cmn_CodMaster, Cmn_Valor, Cmn_Moeda, Cmn_PpCc from S_CustoMasterNew"_s,
                      u"where Cmn_CodMaster IN (:lista)"_s},
                     l.masters);
    {
        l.abre({u"SELECT CsTx_CodResult, CsTx_Moeda, CsTx_Taxa from S_CostSheetTaxa"_s,
                u"JOIN S_CostSheet ON Cs_Codigo = CsTx_CodResult"_s, u"where Cs_CodMaster IN (:lista)"_s});
        const db::CloseOnExit fecha(l.busca);
        for (l.busca.first(); !l.busca.eof(); l.busca.next()) {
            // Keyed by the result sheet's code, which EscreveLinhas looks up with Cs_Codigo, and
            // not by the master's.
            auto& t = r.taxasFolha[l.busca.field(0).asInteger()];
            const int moeda = l.busca.field(1).asInteger();
            // The first row of a currency is the one the sheet answers with.
            if (!t.contains(moeda))
                t.insert(moeda, l.busca.field(2).asFloat());
        }
    }
    Consultas += l.consultas;
}

// Writes the rows of one master below `linha`, the last row in use, and returns the new last one.
// The row number goes up just before each write, so when the seller filter drops every house
// nothing is written and `linha` comes back unchanged.
int TF_ResultHouRelatExcel::EscreveLinhas(excel::Sheet& s, bool, int linha, const relatorio::LinhaExcel& valores)
{
    Leitura& r = *leitura_;
    // Must come before any lookup below: the maps hold one batch only, and a master of the next
    // one would seem to have no houses.
    if (r.lotes.novo())
        LeLote();
    const auto numero = [&] { s.cell(linha, 1).setValue(++r.numero).setNumberFormat(MascaraExcelInteiro()); };
    const auto mesclado = [&](const QString& t) {
        s.range(linha, 2, linha, 7).merge().setNumberFormat(u"@"_s);
        s.cell(linha, 2).setValue(t);
    };
    const int master = valores.valor(u"Mat_Codigo"_s).toInt();
    const int moeda = valores.valor(u"Cs_ResultMoeda"_s).toInt();
    const QString ref = valores.texto(u"Mat_RefMaster"_s);
    const auto achadas = r.houses.constFind(master);
    const int n = achadas == r.houses.constEnd() ? 0 : int(achadas->size());
    // A master without houses still takes one numbered row, so it does not vanish from the sheet.
    // This comes before the seller filter and so is written under any filter.
    if (n == 0) {
        ++linha;
        numero();
        mesclado(Tr(u"Não tem"_s) + u" HOUSE "_s + Tr(u"Para"_s).toLower() + u" Master "_s + ref);
        return linha;
    }
    const std::vector<House>& suas = *achadas;
    rateio::Taxas t;
    t.moedaResultado = moeda;
    // A sheet without rates of its own gives an empty map here, while the daily rates go along in
    // the next field.
    t.folha = r.taxasFolha.value(valores.valor(u"Cs_Codigo"_s).toInt());
    t.diarias = r.diarias;
    t.lado = Edit_Pgto->text();
    // Without a result sheet the rows say so and nothing is converted.
    const bool semFolha = moeda == 0;
    const double custoMaster = semFolha ? 0 : Soma(t, r.custosMaster, master, r.falta);
    // Added up over all the master's houses, before the seller filter is applied, so a house's
    // share does not depend on who is listed. With three houses and one of the chosen seller, a
    // single row is written but the division still counts three.
    double cubagem = 0;
    for (const House& h : suas)
        cubagem += h.campos[kCubagem].toDouble();
    cubagem = rateio::CubagemRateio(n, cubagem);
    // Only filter item 4 narrows the houses within a master. The seller codes are compared as
    // texts, the form in which LeLote stored them.
    const bool soVendedor = RG_Filtro->text().toInt() == 4;
    const QString vendedor = soVendedor ? Ed_Cod->text() : QString();
    QString sigla;
    if (!semFolha) {
        // The symbol is asked for once per currency and kept for the run; even an empty answer is
        // stored, so it is not asked again.
        auto i = r.siglas.constFind(moeda);
        if (i == r.siglas.constEnd())
            i = r.siglas.insert(moeda, PegaSiglaMoeda(moeda));
        sigla = *i;
    }
    const int proprios = int(kCamposHouse.size());
    for (const House& h : suas) {
        if (soVendedor && h.campos[kVendCod].toString() != vendedor)
            continue;
        ++linha;
        numero();
        // Each listed house gets its own numbered row with the notice; skipping the rest matters
        // because there is no result currency to convert into.
        if (semFolha) {
            mesclado(Tr(u"Não tem"_s) + u" RESULT "_s + Tr(u"Para"_s).toLower() + u" Master "_s + ref);
            continue;
        }
        const double receita = Soma(t, r.receitas, h.codigo, r.falta);
        const double custo = Soma(t, r.custos, h.codigo, r.falta);
        const double comissao = Soma(t, r.comissoes, h.codigo, r.falta);
        // Takes the master's whole cost, the number of houses, the cubage from CubagemRateio and
        // this house's own. The resulting Parte goes on to ResultadoHouse and also tells the cell
        // whether to show an amount or the missing cubage.
        const rateio::Parte parte = rateio::Rateia(custoMaster, n, cubagem, h.campos[kCubagem].toDouble());
        const rateio::Resultado p = rateio::ResultadoHouse(receita, custo, comissao, parte);
        // Writes through the stored iterators instead of by name, so no name is searched for again
        // in each row. Every place is overwritten for each house, so nothing of the previous one
        // remains.
        for (int c = 0; c < proprios; ++c)
            *r.lugares[size_t(c)] = h.campos[size_t(c)];
        // In kFiguras' order.
        const QVariant figuras[] = {n, receita, custo, comissao, parte.valor, parte.escrita, parte.faltaM3,
                                    p.valor, p.lucro, sigla};
        // The house's 18 own fields take places 0 to 17 and the ten figures 18 to 27, so the array
        // above must keep both the length and the order of kFiguras.
        for (size_t c = 0; c < std::size(figuras); ++c)
            *r.lugares[size_t(proprios) + c] = figuras[c];
        // The row's values are joined with `campos` by pointer, so the cells have to be written
        // before the next house replaces them.
        EscreveCelulas(s, linha, valores.com(&r.campos));
    }
    return linha;
}

void TF_ResultHouRelatExcel::ExportacaoConcluida()
{
    // The export walked this same query to its end, so the list is put back on its first row
    // before any message is shown.
    session().relat().qyResult.first();
    if (!falta_.isEmpty())
        MD.execute(falta_, ui::mkInformation, PegaIdioma());
}
