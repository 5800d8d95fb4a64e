/*
 * Writes the quotation list to an Excel sheet with the columns the user ticks. PlanilhaCotas
 * describes the ordinary columns, and the class adds three cells for each ticked charge or cost
 * slot. The slots and the fields of kCamposCota come from one joined statement, looked up by
 * quotation: LeProprios prepares it, EscreveLinhas picks the answer for the row, CelulasProprias
 * writes the slots from it and FechaPlanilha lets it go. The SELECT and the code that reads it
 * share no names, only the order of kCamposCota and CamposSlots, so a change to either list
 * reaches both.
 */
#include "quotations/U_CotaTruck_RelatExcel.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndNomes.h"
#include "data/U_DM_Relat.h"
#include "periodo/LotesPassagem.h"
#include "periodo/PlanilhaPeriodo.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Book_AvInstru.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;
using relatorio::CelulaExcel;
using relatorio::ColunaExcel;
using relatorio::LinhaExcel;
using ui::named;

namespace {

constexpr int kCentroCota = 3;
constexpr int kDireitaCota = 4;
// EscreveTopo fills rows 1 to 3, so titles in row 5 leave row 4 free between them.
constexpr int kLinhaTitulosCota = 5;

// Only the letters a to z upper-cased, as the slot boxes' default names read.
QString MaiusculaSimples(const QString& t)
{
    QString r = t;
    // The small letters a to z lie 32 above their capitals, so "Taxa:" becomes "TAXA:". An
    // accented letter such as "ã" stays small, which QString::toUpper would not allow.
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

// The words the workbook writes for a stored status.
QString StatusPlanilha(const QString& status)
{
    if (status == u"Cota"_s)
        return Tr(u"Cotação"_s);
    if (status == u"Book"_s)
        return u"Booking"_s;
    if (status == u"Canc"_s)
        return Tr(u"Cancelado"_s);
    // An unknown status gives an empty text, and the cell made by Geral then stays without a
    // value.
    return {};
}

// The cells of the sheet: a text ("@" set before) or a general value
// written only when not empty, a set date under the date mask, an amount
// under two decimals only when not 0.
CelulaExcel Texto(const QString& campo, const QString& mascara = u"@"_s,
                  std::function<QString(const LinhaExcel&)> calcula = nullptr)
{
    // When calcula is given it supplies the text in place of the field. The field name is still
    // kept in the cell, because LeJuncao reads it to decide whether the joined statement is
    // needed.
    CelulaExcel c;
    c.campo = campo;
    // Captured by value: the function is stored in the description and runs long after this call
    // has returned.
    c.escreve = [campo, mascara, calcula](excel::Range& r, const LinhaExcel& l) {
        const QString v = calcula ? calcula(l) : l.texto(campo);
        planilha::ValorFormatado(r, mascara, v, !v.isEmpty());
    };
    return c;
}

CelulaExcel Geral(const QString& campo, std::function<QString(const LinhaExcel&)> calcula = nullptr)
{
    return Texto(campo, {}, std::move(calcula));
}

CelulaExcel Data(const QString& campo)
{
    CelulaExcel c;
    c.campo = campo;
    c.escreve = [campo](excel::Range& r, const LinhaExcel& l) {
        const QVariant v = l.valor(campo);
        planilha::ValorFormatado(r, MascaraExcelData(), relatorio::DataDoValor(v), relatorio::DataPreenchida(v));
    };
    return c;
}

void Valor(excel::Range r, double v)
{
    planilha::ValorFormatado(r, MascaraExcelDuasCasas(), v, v != 0);
}

CelulaExcel Hora(const QString& campo)
{
    CelulaExcel c;
    c.campo = campo;
    c.escreve = [campo](excel::Range& r, const LinhaExcel& l) {
        r.setExcelNumberFormat(u"h:mm;@"_s);
        const QTime hora = relatorio::HoraDoValor(l.valor(campo));
        const int ms = hora.isValid() ? hora.msecsSinceStartOfDay() : 0;
        // Excel holds a time as a fraction of a day of 86,400,000 ms: 06:00 is 21,600,000 ms and
        // is written as 0.25. Midnight and a missing time both come to 0 ms and leave the cell
        // without a value.
        if (ms > 0)
            r.setValue(ms / 86400000.0);
    };
    return c;
}

// A column of several cells needs one title for each, either passed here or returned later by its
// calculaTitulos; the single empty title is the default for a column of one cell.
ColunaExcel Coluna(const char* caixa, const QString& legenda, std::vector<CelulaExcel> celulas,
                   QStringList titulos = {QString()})
{
    ColunaExcel c;
    c.caixa = QLatin1String(caixa);
    c.legenda = legenda;
    c.titulos = std::move(titulos);
    c.celulas = std::move(celulas);
    return c;
}

// The fields of the joined statement the description's cells read, in the
// order of its select list after the key.
const QString kCamposCota[] = {
    u"Cot_IncluHora"_s,  u"Cot_Carga"_s,         u"Cot_ClienteRef"_s,   u"Cot_TranspNome"_s,  u"Cot_VendNome"_s,
    u"Ve_TipoComissao"_s, u"Cl_VendExpoNome"_s,  u"Cl_VendImpoNome"_s,  u"Cot_CustNome"_s,    u"Cot_AdValoremPorc"_s,
    u"Cot_IntegraModal"_s, u"Cot_Transf_Data"_s, u"Cot_FUPNome1"_s,     u"Cot_FUPData1"_s,    u"Cot_FUPNome2"_s,
    u"Cot_FUPData2"_s,   u"Cot_Validade"_s,      u"Cot_PedidoNome"_s,   u"Cot_PedidoObs1"_s,  u"Cot_PedidoObs2"_s};
// Counted from the array, so a field added there also enlarges RespostaCota and the loops that
// copy its values.
constexpr int kNumCamposCota = int(sizeof(kCamposCota) / sizeof(kCamposCota[0]));

// The charge slots' prefix, then the cost slots'.
const char* const kPrefixosSlots[] = {"Ctt", "Ctc"};

// The slot fields the joined statement gives: value, currency and side.
QStringList CamposSlots(const QString& prefixo)
{
    // Goes slot by slot: "Ctt" gives Ctt_Tx1Valor, Ctt_Tx1Moeda, Ctt_Tx1Pgto, then Ctt_Tx2Valor
    // and so on. LeProprios takes three columns a slot in this same order, so a part added or
    // moved here must be added or moved there.
    QStringList r;
    for (int n = 1; n <= TF_CotaTruck_RelatExcel::kSlotsCota; ++n)
        for (const char* parte : {"Valor", "Moeda", "Pgto"})
            r << prefixo + u"_Tx"_s + QString::number(n) + QLatin1String(parte);
    return r;
}

} // namespace

// One quotation's answer of the joined statement: the description's fields
// in kCamposCota's order, and each slot as its cells need it.
struct RespostaCota {
    std::array<QVariant, kNumCamposCota> campos;
    struct Slot {
        double valor = 0;
        int moeda = 0;
        // Points to one of two texts shared by all the slots, which spares a string in each; a
        // null pointer leaves the side's cell empty.
        const QString* lado = nullptr; // "PP", "CC" or none
    };
    // [0] the charges, [1] the costs; index 1..kSlotsCota.
    Slot grupos[2][TF_CotaTruck_RelatExcel::kSlotsCota + 1];
};

QStringList SqlPlanilhaCotas()
{
    // A quotation with more than one slot row shows its first.
    QStringList colunas{u"Cot_Codigo"_s};
    for (const QString& c : kCamposCota)
        colunas << c;
    for (const char* prefixo : kPrefixosSlots)
        colunas << CamposSlots(QLatin1String(prefixo));
    // Each subselect ties the join to a single row, the one with the lowest code, so a second
    // charge or cost row cannot repeat the quotation in the answer. The outer joins keep
    // quotations that have no charges, costs, seller or client.
    return {u"SELECT "_s + colunas.join(u", "_s),
            u"from S_CotaTruck"_s,
            u"LEFT OUTER JOIN S_CotaTruckTaxa ON Ctt_Codigo ="_s,
            u"  (SELECT MIN(Ctt_Codigo) from S_CotaTruckTaxa where Ctt_CodCotacao = Cot_Codigo)"_s,
            u"LEFT OUTER JOIN S_CotaTruckCusto ON Ctc_Codigo ="_s,
            u"  (SELECT MIN(Ctc_Codigo) from S_CotaTruckCusto where Ctc_CodCotacao = Cot_Codigo)"_s,
            u"LEFT OUTER JOIN Vendedor ON Ve_Codigo = Cot_VendCod"_s,
            u"LEFT OUTER JOIN Cliente ON Cl_Codigo = Cot_ClienteCod"_s,
            u"where Cot_Codigo IN (:lista)"_s};
}

namespace relatorio {

void PlanilhaCotas(Descricao& d)
{
    // Put together by hand, as Valor writes to a range and makes no cell. The field name must be
    // set all the same, or LeJuncao would not ask for the joined statement when this is the only
    // box ticked.
    CelulaExcel adValor;
    adValor.campo = u"Cot_AdValoremPorc"_s;
    adValor.escreve = [](excel::Range& r, const LinhaExcel& l) {
        Valor(r, l.valor(u"Cot_AdValoremPorc"_s).toDouble());
    };
    // The position of a column here matters in three places: the constructor hands out the boxes
    // by it, LeJuncao pairs boxes and columns by it, and the indexes 10 and 15 below count on it.
    // A column inserted in the middle has to be followed up in the constructor's list and in those
    // indexes.
    d.excel = {
        Coluna("CB_NrCota", u"Cotação"_s, {Texto(u"Cot_Numero"_s)}),
        Coluna("CB_DtCota", u"Data e Hora - Cotação"_s, {Data(u"Cot_IncluData"_s), Hora(u"Cot_IncluHora"_s)},
               {u"Data"_s, u"Hora"_s}),
        Coluna("CB_Status", u"Status / Viagem"_s,
               {Geral(u"Cot_Status"_s, [](const LinhaExcel& l) { return StatusPlanilha(l.texto(u"Cot_Status"_s)); }),
                Geral(u"Cot_TipoExpImp"_s,
                      [](const LinhaExcel& l) { return NomeViagem(l.texto(u"Cot_TipoExpImp"_s)); })},
               {u"|Status"_s, u"Viagem"_s}),
        Coluna("CB_Carga", u"Carga"_s, {Texto(u"Cot_Carga"_s, u"@"_s, [](const LinhaExcel& l) {
                   return aviso::TipoCargaLocal(l.texto(u"Cot_Carga"_s), session().constantes().EdLocPais);
               })}),
        Coluna("CB_Cliente", u"Cliente"_s, {Texto(u"Cot_ClienteNome"_s), Texto(u"Cot_ClienteRef"_s)},
               {QString(), u"|Ref."_s}),
        Coluna("CB_Transp", u"Transportadora"_s, {Geral(u"Cot_TranspNome"_s)}),
        Coluna("CB_OriLoc", u"Origem - Local"_s, {Texto(u"Cot_OriNome"_s)}),
        Coluna("CB_OriTer", u"Origem - Terminal"_s, {Texto(u"Cot_TermOriNome"_s)}),
        Coluna("CB_DesLoc", u"Destino - Local"_s, {Texto(u"Cot_DesNome"_s)}),
        Coluna("CB_DesTer", u"Destino - Terminal"_s, {Texto(u"Cot_TermDesNome"_s)}),
        Coluna("CB_Vende", u"Vendedor"_s,
               {Texto(u"Cot_VendNome"_s), Geral(u"Ve_TipoComissao"_s), Texto(u"Cl_VendExpoNome"_s),
                Texto(u"Cl_VendImpoNome"_s)}),
        Coluna("CB_Custom", u"Customer"_s, {Geral(u"Cot_CustNome"_s)}),
        Coluna("CB_AdValor", u"Ad Valorem %"_s, {adValor}),
        Coluna("CB_Modal", u"Modal"_s, {Geral(u"Cot_IntegraModal"_s)}),
        Coluna("CB_Transfe", u"Transferencia"_s, {Data(u"Cot_Transf_Data"_s)}),
        Coluna("CB_Follow", u"Follow up"_s,
               {Texto(u"Cot_FUPNome1"_s), Data(u"Cot_FUPData1"_s), Texto(u"Cot_FUPNome2"_s), Data(u"Cot_FUPData2"_s)}),
        Coluna("CB_Valida", u"Validade"_s, {Data(u"Cot_Validade"_s)}),
        Coluna("CB_Pedido", u"Pedido"_s,
               {Texto(u"Cot_PedidoNome"_s), Texto(u"Cot_PedidoObs1"_s), Texto(u"Cot_PedidoObs2"_s)},
               {QString(), QString(), QString()}),
    };
    // Titles of several translated words, worked out when written.
    d.excel[10].calculaTitulos = [] {
        // Position 10 is the seller column; the four titles follow its four cells: name,
        // commission type, export seller, import seller.
        const QString vendedor = Tr(u"Vendedor"_s);
        return QStringList{vendedor + u" "_s + Tr(u"Cotação"_s), Tr(u"Sigla"_s), vendedor + u" (Cl Exp)"_s,
                           vendedor + u" (Cl Imp)"_s};
    };
    // Position 15 is the follow-up column. Each turn of the loop adds a name and a date, so the
    // titles run name 1, date 1, name 2, date 2, as its cells do.
    d.excel[15].calculaTitulos = [] {
        QStringList r;
        for (const char* n : {" 1", " 2"})
            r << u"FUP "_s + Tr(u"Nome"_s) + QLatin1String(n) << u"FUP "_s + Tr(u"Data"_s) + QLatin1String(n);
        return r;
    };
    d.tituloDaCaixa = true;
    d.externa = false;
    d.chaveLinha = u"Cot_Codigo"_s;
}

} // namespace relatorio

TF_CotaTruck_RelatExcel::TF_CotaTruck_RelatExcel(QWidget* owner)
    : relatorio::TF_RelatorioExcel(relatorio::DescricaoCotas(), "F_CotaTruck_RelatExcel", owner)
{
    const std::vector<QCheckBox*>& caixas = Caixas();
    // Must name the boxes in the order of the columns in PlanilhaCotas and have an entry for each,
    // since the loop below is bounded by the number of boxes and not by this array.
    QCheckBox** nomes[] = {&CB_NrCota, &CB_DtCota, &CB_Status, &CB_Carga,  &CB_Cliente, &CB_Transp,
                           &CB_OriLoc, &CB_OriTer, &CB_DesLoc, &CB_DesTer, &CB_Vende,   &CB_Custom,
                           &CB_AdValor, &CB_Modal, &CB_Transfe, &CB_Follow, &CB_Valida, &CB_Pedido};
    for (std::size_t i = 0; i < caixas.size(); ++i)
        *nomes[i] = caixas[i];
    // The frame's widgets under this screen's names and captions.
    auto* opcao = named(GroupBox2, "GB_Opcao");
    opcao->setTitle(u"Opção"_s);
    CB_Todos = named(CB_TodosCampos, "CB_Todos");
    SB_Cancela = named(SB_Fechar, "SB_Cancela");
    SB_Excel->setText(u"Confirma"_s);
    SB_Excel->setToolTip(u"Visualiza Excel"_s);
    // The period and the count come as this screen's hidden fields, so the
    // frame's period row (the layout's first) stays hidden.
    auto* box = static_cast<QVBoxLayout*>(layout());
    // Has to run before the two labels are inserted at the top, which push the period row away
    // from position 0.
    if (QLayout* periodo = box->itemAt(0)->layout())
        for (int i = 0; i < periodo->count(); ++i)
            if (QWidget* w = periodo->itemAt(i)->widget())
                w->hide();

    auto* house = named(new QGroupBox(u"House"_s, this), "GB_House");
    auto* master = named(new QGroupBox(u"Master"_s, this), "GB_Master");
    auto* gradeHouse = new QGridLayout(house);
    auto* gradeMaster = new QGridLayout(master);
    for (int n = 1; n <= kSlotsCota; ++n) {
        CB_TxVe[n] = named(new QCheckBox(house), QByteArray("CB_TxVe" + QByteArray::number(n)).constData());
        CB_TxCo[n] = named(new QCheckBox(master), QByteArray("CB_TxCo" + QByteArray::number(n)).constData());
        gradeHouse->addWidget(CB_TxVe[n], (n - 1) % 7, (n - 1) / 7);
        gradeMaster->addWidget(CB_TxCo[n], (n - 1) % 7, (n - 1) / 7);
    }
    CB_AllHouse = named(new QCheckBox(u"Todos"_s, house), "CB_AllHouse");
    CB_AllMaster = named(new QCheckBox(u"Todos"_s, master), "CB_AllMaster");
    gradeHouse->addWidget(CB_AllHouse, 7, 0);
    gradeMaster->addWidget(CB_AllMaster, 7, 0);

    // The list screen's ParametrosExcel uses these names as its keys. EscreveTopo reads the title
    // and the dates from them, and LinhasContadas the count.
    EdQte = named(new QLineEdit(this), "EdQte");
    EdTitulo = named(new QLineEdit(this), "EdTitulo");
    Ed_De = named(new QLineEdit(this), "Ed_De");
    Ed_Ate = named(new QLineEdit(this), "Ed_Ate");
    for (QLineEdit* oculto : {EdQte, EdTitulo, Ed_De, Ed_Ate})
        oculto->hide();

    box->insertWidget(0, new QLabel(u"Escolher as informações que serão transportadas para Excel."_s, this));
    box->insertWidget(1, new QLabel(u"A planilha será montada na ordem indicada abaixo."_s, this));
    auto* gruposSlots = new QHBoxLayout;
    gruposSlots->addWidget(house);
    gruposSlots->addWidget(master);
    // The position is looked up because the two labels have just moved the rest down. With stretch
    // 1 here and 0 on the options, spare height goes to the slot groups rather than to the
    // options.
    box->insertLayout(box->indexOf(opcao) + 1, gruposSlots, 1);
    box->setStretchFactor(opcao, 0);

    connect(CB_AllHouse, &QCheckBox::clicked, this, ui::guard([this] { CB_AllHouseClick(); }));
    connect(CB_AllMaster, &QCheckBox::clicked, this, ui::guard([this] { CB_AllMasterClick(); }));
    registerTexts();
}

// Placed after the definition of RespostaCota, since destroying the batches held in respostas_
// takes the complete type.
TF_CotaTruck_RelatExcel::~TF_CotaTruck_RelatExcel() = default;

void TF_CotaTruck_RelatExcel::FormShow()
{
    const TF_EndNomes nomes;
    const QString taxa = MaiusculaSimples(Tr(u"Taxa:"_s));
    // A slot with a fixed name takes it, and another reads like "TAXA: 3". TitulosProprios copies
    // these texts into the sheet, so the caption of a box is also the title of its column.
    for (int n = 1; n <= kSlotsCota; ++n) {
        CB_TxVe[n]->setText(nomes.CB_FixoHo[n] ? nomes.EdTxHo[n] : taxa + u" "_s + QString::number(n));
        CB_TxCo[n]->setText(nomes.CB_FixoMa[n] ? nomes.EdTxMa[n] : taxa + u" "_s + QString::number(n));
    }
    // Captions made of several words are pieced together here from words translated one by one.
    CB_DtCota->setText(Tr(u"Data"_s) + u" "_s + Tr(u"e"_s) + u" "_s + Tr(u"Hora"_s) + u" - "_s + Tr(u"Cotação"_s));
    const QString local = Tr(u"Local"_s);
    const QString terminal = Tr(u"Terminal"_s);
    CB_OriLoc->setText(Tr(u"Origem"_s) + u" - "_s + local);
    CB_OriTer->setText(Tr(u"Origem"_s) + u" - "_s + terminal);
    CB_DesLoc->setText(Tr(u"Destino"_s) + u" - "_s + local);
    CB_DesTer->setText(Tr(u"Destino"_s) + u" - "_s + terminal);
    CB_Status->setText(u"Status / "_s + Tr(u"Viagem"_s));
}

void TF_CotaTruck_RelatExcel::CB_AllHouseClick()
{
    for (int n = 1; n <= kSlotsCota; ++n)
        CB_TxVe[n]->setChecked(CB_AllHouse->isChecked());
}

void TF_CotaTruck_RelatExcel::CB_AllMasterClick()
{
    for (int n = 1; n <= kSlotsCota; ++n)
        CB_TxCo[n]->setChecked(CB_AllMaster->isChecked());
}

bool TF_CotaTruck_RelatExcel::ConfereColunas()
{
    // The slot boxes do not count.
    const std::vector<QCheckBox*>& colunas = Caixas();
    if (std::any_of(colunas.begin(), colunas.end(), [](QCheckBox* c) { return c->isChecked(); }))
        return true;
    // Ticking nothing but slots ends here too.
    MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s), ui::mkInformation, PegaIdioma());
    return false;
}

int TF_CotaTruck_RelatExcel::LinhasContadas() const
{
    return relatorio::QuantidadeEntregue(session().relat().qyCota, EdQte);
}

int TF_CotaTruck_RelatExcel::MontaPlanilha(excel::Sheet& s)
{
    // FechaPlanilha sets ultimaLinha_ in the course of this call, so the member must not be read
    // before it; until then it holds the row of an earlier sheet.
    TF_RelatorioExcel::MontaPlanilha(s);
    return ultimaLinha_;
}

int TF_CotaTruck_RelatExcel::EscreveTopo(excel::Sheet& s, bool)
{
    // FechaCabecalho styles rows 1 to 3 as the heading, so a further line here also needs that
    // range and kLinhaTitulosCota moved.
    s.cell(1, 1).setValue(windowTitle());
    s.cell(2, 1).setValue(Tr(u"De"_s) + u": "_s + Ed_De->text() + u" "_s + Tr(u"Até"_s) + u": "_s + Ed_Ate->text());
    s.cell(3, 1).setValue(EdTitulo->text());
    return kLinhaTitulosCota;
}

bool TF_CotaTruck_RelatExcel::LeJuncao() const
{
    // The slots are found in no other place than the joined statement, so one ticked box is enough
    // to need it.
    for (int n = 1; n <= kSlotsCota; ++n)
        if (CB_TxVe[n]->isChecked() || CB_TxCo[n]->isChecked())
            return true;
    const QSet<QString> juncao(std::begin(kCamposCota), std::end(kCamposCota));
    const std::vector<QCheckBox*>& caixas = Caixas();
    const relatorio::Descricao& d = relatorio::DescricaoCotas();
    // A ticked column needs the statement when one of its cells reads a field of kCamposCota.
    // CB_NrCota alone does without it, as Cot_Numero is not in that list; CB_Cliente needs it for
    // Cot_ClienteRef.
    for (size_t i = 0; i < caixas.size(); ++i)
        if (caixas[i]->isChecked())
            for (const CelulaExcel& c : d.excel[i].celulas)
                if (juncao.contains(c.campo))
                    return true;
    return false;
}

QSet<QString> TF_CotaTruck_RelatExcel::CamposDasLinhas() const
{
    // The same names that EscreveLinhas lays over the row through campos_.
    return QSet<QString>(std::begin(kCamposCota), std::end(kCamposCota));
}

void TF_CotaTruck_RelatExcel::LeProprios(db::Query&)
{
    // What an earlier sheet left goes first, even when this one needs no statement: EscreveLinhas
    // takes an empty respostas_ as the sign to write the row from the list alone.
    respostas_.reset();
    resposta_ = nullptr;
    campos_.clear();
    valoresCampos_.clear();
    // Asked for once a sheet instead of once for each slot cell.
    duasCasas_ = MascaraExcelDuasCasas();
    if (!LeJuncao())
        return;
    // The description's fields under their names once; each row then only
    // sets their values.
    for (const QString& c : kCamposCota)
        campos_.insert(c, QVariant());
    // A second loop, because the pointers must be taken after the last key is in: a later
    // insertion could move the values they point to. Entry i belongs to kCamposCota[i], which lets
    // EscreveLinhas fill the row without looking up names.
    for (const QString& c : kCamposCota)
        valoresCampos_.push_back(&campos_[c]);
    // The statement's columns by index, resolved on its first row (every
    // batch runs the same text). Its rows are read as the engine gives them:
    // a hundred columns a quotation, most of them slots, each converted
    // only to what its cell needs.
    auto colunas = std::make_shared<std::vector<int>>();
    // This function is handed to the batches and runs after LeProprios has returned, so it holds
    // the column indexes through a shared pointer; its copies then see the indexes that the first
    // row found.
    const auto le = [colunas](const db::RawRow& b, RespostaCota& r) {
        if (colunas->empty()) {
            for (const QString& c : kCamposCota)
                colunas->push_back(b.column(c));
            for (const char* prefixo : kPrefixosSlots)
                for (const QString& c : CamposSlots(QLatin1String(prefixo)))
                    colunas->push_back(b.column(c));
        }
        // NULL (or no value) as the row's fields give it: an empty QVariant.
        auto coluna = colunas->cbegin();
        for (QVariant& v : r.campos) {
            v = b.value(*coluna++);
            if (!v.isValid() || v.isNull())
                v = QVariant();
        }
        // A slot's NULL is 0, or no side, without a conversion.
        static const QString pp = u"PP"_s, cc = u"CC"_s;
        // The iterator goes on from where the fields ended: group 0 takes the Ctt columns and
        // group 1 the Ctc ones. Each read must advance it exactly once, even for a NULL, or the
        // later slots would take their neighbours' columns.
        for (auto& grupo : r.grupos)
            for (int n = 1; n <= kSlotsCota; ++n) {
                RespostaCota::Slot& s = grupo[n];
                const QVariant valor = b.raw(*coluna++);
                s.valor = valor.isNull() ? 0.0 : valor.toDouble();
                const QVariant moeda = b.raw(*coluna++);
                s.moeda = moeda.isNull() ? 0 : moeda.toInt();
                const QString lado = b.raw(*coluna++).toString();
                // Another text, or none, gives no side. The two words are static, so the pointers
                // stay good for as long as an answer is kept.
                s.lado = lado == u"PREPAID"_s ? &pp : lado == u"COLLECT"_s ? &cc : nullptr;
            }
    };
    // On PostgreSQL each batch of this wide statement is a round trip to
    // the server: there fewer, larger batches measured faster (a
    // quotation's answer is about a kilobyte). On SQLite a larger batch was
    // slower than the usual one.
    constexpr int kLinhasPostgres = 2000;
    const bool postgres = session().connection().engine() == db::Engine::PostgreSQL;
    using Lote = relatorio::LotePorChave<RespostaCota>;
    Lote::Leitura leitura{SqlPlanilhaCotas(), u"Cot_Codigo"_s, nullptr, le};
    respostas_ = std::make_unique<Lote>(u"Cot_Codigo"_s, std::vector<Lote::Leitura>{std::move(leitura)},
                                        postgres ? kLinhasPostgres : 0);
}

int TF_CotaTruck_RelatExcel::EscreveLinhas(excel::Sheet& s, bool externa, int linha, const LinhaExcel& valores)
{
    // Set anew for each row, also to null, before the row is written; otherwise CelulasProprias
    // could give a quotation the slots of the one before it.
    resposta_ = respostas_ ? respostas_->linha(valores.consulta()) : nullptr;
    if (!resposta_)
        return TF_RelatorioExcel::EscreveLinhas(s, externa, linha, valores);
    // The values are overwritten in place and no key is added, which keeps the pointers taken in
    // LeProprios valid from row to row.
    for (int i = 0; i < kNumCamposCota; ++i)
        *valoresCampos_[size_t(i)] = resposta_->campos[size_t(i)];
    return TF_RelatorioExcel::EscreveLinhas(s, externa, linha, valores.com(&campos_));
}

int TF_CotaTruck_RelatExcel::TitulosProprios(excel::Sheet& s, int linhaTitulos, int coluna)
{
    // The column received is the last one in use, so each title steps forward before it writes. A
    // ticked slot takes three: amount, currency and side, the last with an empty title. Coming in
    // at 5, one ticked slot fills 6, 7 and 8, and 8 is returned.
    const auto titulos = [&](QCheckBox* const (&caixas)[kSlotsCota + 1], const QString& marca) {
        for (int n = 1; n <= kSlotsCota; ++n) {
            if (!caixas[n]->isChecked())
                continue;
            s.cell(linhaTitulos, ++coluna).setValue(marca + caixas[n]->text()).setHorizontalAlignment(kDireitaCota);
            s.cell(linhaTitulos, ++coluna).setValue(u"$"_s).setHorizontalAlignment(kCentroCota);
            s.cell(linhaTitulos, ++coluna).setValue(QString());
        }
    };
    titulos(CB_TxVe, u"(H) "_s);
    titulos(CB_TxCo, u"(M) "_s);

    // The currency codes, read once.
    siglas_.clear();
    // CelulasProprias turns currency numbers into codes with this map alone, so the titles have to
    // be written before the rows.
    db::Query moedas(&session().connection());
    moedas.SQL = QStringList{u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s};
    moedas.open();
    const db::CloseOnExit fecha(moedas);
    for (moedas.first(); !moedas.eof(); moedas.next())
        siglas_.insert(moedas.fieldByName(u"Mo_Codigo"_s).asInteger(), moedas.fieldByName(u"Mo_Sigla"_s).asString());
    return coluna;
}

int TF_CotaTruck_RelatExcel::CelulasProprias(excel::Sheet& s, int linha, int coluna, const LinhaExcel&)
{
    // Stands in for a quotation without an answer: its slots are all 0 and without a side, so the
    // columns are passed over with no value written.
    static const RespostaCota nenhuma;
    const RespostaCota& r = resposta_ ? *resposta_ : nenhuma;
    const auto escreve = [&](QCheckBox* const (&caixas)[kSlotsCota + 1], const RespostaCota::Slot (&grupo)[kSlotsCota + 1]) {
        for (int n = 1; n <= kSlotsCota; ++n) {
            // A slot left out must take no column here, just as in TitulosProprios; a different
            // test in one of the two would put amounts under the wrong titles.
            if (!caixas[n]->isChecked())
                continue;
            const RespostaCota::Slot& slot = grupo[n];
            // The column advances even when there is nothing to write, so an empty slot still
            // takes its three places and the next one stays under its title.
            planilha::ValorFormatado(s.cell(linha, ++coluna), duasCasas_, slot.valor, slot.valor != 0);
            // A currency without an entry in the map gives an empty text, and the cell stays empty
            // instead of showing the number.
            const QString sigla = slot.moeda > 0 ? siglas_.value(slot.moeda) : QString();
            planilha::ValorFormatado(s.cell(linha, ++coluna), {}, sigla, !sigla.isEmpty());
            planilha::ValorFormatado(s.cell(linha, ++coluna), {}, slot.lado ? *slot.lado : QString(), slot.lado);
        }
    };
    escreve(CB_TxVe, r.grupos[0]);
    escreve(CB_TxCo, r.grupos[1]);
    // The slots stay on the quotation's own row, so the row number goes back unchanged.
    return linha;
}

excel::Range TF_CotaTruck_RelatExcel::Titulos(excel::Sheet& s, int linhaTitulos)
{
    // A fixed width, whatever is ticked: FT is column 6 x 26 + 20 = 176. The described columns
    // take 29 cells at most and a slot takes 3 in each group, so 24 slots a group would still fit,
    // with 29 + 144 = 173.
    return s.range(linhaTitulos, 1, linhaTitulos, excel::columnNumber(u"FT"_s));
}

void TF_CotaTruck_RelatExcel::FechaCabecalho(excel::Sheet& s, bool, int linhaTitulos)
{
    excel::styleListHead(s.range(1, 1, 3, 1), Titulos(s, linhaTitulos));
}

void TF_CotaTruck_RelatExcel::FechaPlanilha(excel::Sheet& s, bool, int linhaTitulos, int ultimaLinha)
{
    // Kept for MontaPlanilha, which returns it once the base has finished.
    ultimaLinha_ = ultimaLinha;
    // The count of rows read has to be taken before the batches are released below.
    if (respostas_)
        Consultas += respostas_->lidas();
    respostas_.reset();
    // It pointed into the batches just released, so it is cleared along with them.
    resposta_ = nullptr;
    excel::fitList(s, Titulos(s, linhaTitulos), ultimaLinha + 1);
}
