#include "results/U_CostSheetTaxa.h"

#include "data/U_DM_Fin.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "registrations/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "trucking/U_TruckDestino.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

using namespace Qt::StringLiterals;

namespace {

const QString kFormatoTaxa = u"###,###,##0.000000"_s;

db::Query& taxas()
{
    return session().fin().qyTxCost;
}

int codigoSheet()
{
    db::Query& cost = session().fin().qyCost;
    return cost.active() && !cost.isEmpty() ? cost.fieldByName(u"Cs_Codigo"_s).asInteger() : 0;
}

bool navegando()
{
    return LinhaNavegando(taxas());
}

int codigoTaxa()
{
    return CodigoLinha(taxas(), u"CsTx_Codigo"_s);
}

// The currencies the list holds now.
std::set<int> moedasDaLista()
{
    std::set<int> moedas;
    db::Query& q = taxas();
    for (q.first(); !q.eof(); q.next())
        moedas.insert(q.fieldByName(u"CsTx_Moeda"_s).asInteger());
    return moedas;
}

// A new row of the sheet's list, stamped with the server's day, posted.
void novaTaxa(int sheet, int moeda, double taxa)
{
    db::Query& q = taxas();
    q.append();
    q.fieldByName(u"CsTx_CodResult"_s).setAsInteger(sheet);
    q.fieldByName(u"CsTx_Moeda"_s).setAsInteger(moeda);
    q.fieldByName(u"CsTx_Taxa"_s).setAsFloat(taxa);
    q.fieldByName(u"CsTx_DataTx"_s).setAsDate(session().constantes().HojeServidor);
    q.post();
}

// The freight rate of the latest date that has one in the import rates
// (`coluna` a fixed column name); 0 when none.
double freteImportacao(db::Connection& conn, const char* coluna)
{
    const QString c = QLatin1String(coluna);
    return conn
        .scalar(u"SELECT %1 from ImpTaxas\nwhere Tx_DataDados = (SELECT MAX(Tx_DataDados)\n      From ImpTaxas where %1 > 0)"_s
                    .arg(c))
        .toDouble();
}

// Several rows added at once go in together or not at all, and the list is
// shown again as the database holds it.
void adicionaTaxas(const std::function<void()>& escrita)
{
    GravaLinhaMaster(escrita, [] { AbreTaxasResultado(); });
}

} // namespace

int MoedaMarcada(const char* flag)
{
    return session()
        .connection()
        .scalar(u"SELECT Mo_Codigo from A_Moeda\nwhere %1 = :pp1"_s.arg(QLatin1String(flag)), {{u"pp1"_s, true}})
        .toInt();
}

bool DataPreenchida(const QDate& d)
{
    return d.isValid() && d > QDate(1899, 12, 30);
}

void AbreTaxasResultado()
{
    db::Query& q = taxas();
    q.close();
    q.SQL = QStringList{u"SELECT * from S_CostSheetTaxa"_s, u"LEFT OUTER JOIN A_Moeda"_s, u"ON CsTx_Moeda = Mo_Codigo"_s,
                        u"where CsTx_CodResult = :pp1"_s, u"Order by CsTx_Codigo"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigoSheet());
    q.open();
}

void CriaTaxasPadrao()
{
    PegaDataServidor();
    db::Connection& conn = session().connection();
    const QString edicao = session().constantes().EdTemp;
    const int sheet = codigoSheet();
    const double taxaDolar = freteImportacao(conn, "Tx_USDFrete");
    const double taxaEuro = freteImportacao(conn, "Tx_EURFrete");
    const int dolar = MoedaMarcada("Mo_Dolar");
    const int euro = MoedaMarcada("Mo_Euro");
    const int local = MoedaMarcada("Mo_Local");
    // The list as stored: a row another screen added since counts.
    AbreTaxasResultado();
    bool temDolar = false, temEuro = false, temLocal = false;
    db::Query& q = taxas();
    for (q.first(); !q.eof(); q.next()) {
        temDolar = temDolar || q.fieldByName(u"Mo_Dolar"_s).asBoolean();
        temEuro = temEuro || q.fieldByName(u"Mo_Euro"_s).asBoolean();
        temLocal = temLocal || q.fieldByName(u"Mo_Local"_s).asBoolean();
    }
    adicionaTaxas([&] {
        if (!temDolar && taxaDolar > 0 && edicao != u"VESK_ECU"_s && dolar > 0 && sheet > 0)
            novaTaxa(sheet, dolar, taxaDolar);
        if (!temEuro && taxaEuro > 0 && euro > 0 && sheet > 0)
            novaTaxa(sheet, euro, taxaEuro);
        if (!temLocal && local > 0 && sheet > 0)
            novaTaxa(sheet, local, 1);
    });
}

void CopiaTaxasDiarias()
{
    const int sheet = codigoSheet();
    AbreTaxasResultado();
    if (sheet <= 0)
        return;
    db::Query diarias;
    diarias.setConnection(&session().connection());
    diarias.cachedUpdates = false;
    diarias.SQL = QStringList{u"SELECT TxDt_Moeda, TxDt_Taxa from A_TaxasDet"_s,
                              u"where TxDt_CodTaxa IN (SELECT MAX(Tx_Codigo) from A_Taxas)"_s, u"Order by TxDt_Codigo"_s};
    diarias.open();
    db::CloseOnExit fecha(diarias);
    std::set<int> moedas = moedasDaLista();
    adicionaTaxas([&] {
        for (; !diarias.eof(); diarias.next()) {
            const int moeda = diarias.fieldByName(u"TxDt_Moeda"_s).asInteger();
            if (!moedas.insert(moeda).second)
                continue;
            PegaDataServidor();
            novaTaxa(sheet, moeda, diarias.fieldByName(u"TxDt_Taxa"_s).asFloat());
        }
    });
}

TF_CostSheetTaxa::TF_CostSheetTaxa(QWidget* owner) : ui::Form(owner, "F_CostSheetTaxa", u"Taxas"_s)
{
    TDM_Fin& fin = session().fin();
    db::DataSource* fonte = &fin.DS_TxCost;

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before every action, so that no edit keeps
    // text that has not reached the row.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Incluir = ui::textButton(Panel1, "SB_Incluir", u"Incluir"_s, u"Incluir novo registro"_s);
    SB_Editar = ui::textButton(Panel1, "SB_Editar", u"Editar"_s, u"Editar Registro Atual"_s);
    SB_Gravar = ui::textButton(Panel1, "SB_Gravar", u"Gravar"_s, u"Grava Alteração"_s);
    SB_Cancel = ui::textButton(Panel1, "SB_Cancel", u"Cancelar"_s, u"Cancela Alteração"_s);
    SB_Delete = ui::textButton(Panel1, "SB_Delete", u"Apagar"_s, u"Apagar"_s);
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* painel = new QHBoxLayout(Panel1);
    for (QWidget* w : {SB_Incluir, SB_Editar, SB_Gravar, SB_Cancel, SB_Delete})
        painel->addWidget(w);
    painel->addStretch();
    painel->addWidget(SB_Fechar);

    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"CsTx_DataTx"_s, u"Data"_s, 90, u"dd/MM/yyyy"_s),
                         ui::gridColumn(u"Mo_Sigla"_s, u"Moeda"_s, 70),
                         ui::gridColumn(u"CsTx_Taxa"_s, u"Taxa"_s, 130, kFormatoTaxa)});
    DBGrid1->setDataSource(fonte);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    GB_Taxas = ui::named(new QGroupBox(u"Taxas Result"_s, this), "GB_Taxas");
    DBText1 = ui::named(new ui::DBEdit(GB_Taxas), "DBText1");
    DBText1->setDataSource(&fin.DS_Master);
    DBText1->setDataField(u"Mat_RefMaster"_s);
    DBText1->setReadOnly(true);
    L_Md = ui::named(new QLabel(u"Moeda"_s, GB_Taxas), "L_Md");
    DBMoeda1 = ui::named(new ui::DBLookupCombo(GB_Taxas), "DBMoeda1");
    DBMoeda1->setDataSource(fonte);
    DBMoeda1->setDataField(u"CsTx_Moeda"_s);
    DBMoeda1->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
    DBEdit1 = ui::named(new ui::DBEdit(GB_Taxas), "DBEdit1");
    DBEdit1->setDataSource(fonte);
    DBEdit1->setDataField(u"CsTx_DataTx"_s);
    DBEdit1->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBEdit1->setReadOnly(true);
    L_TaxaLOC = ui::named(new QLabel(u"Taxa"_s, GB_Taxas), "L_TaxaLOC");
    DBEdit2 = ui::named(new ui::DBEdit(GB_Taxas), "DBEdit2");
    DBEdit2->setDataSource(fonte);
    DBEdit2->setDataField(u"CsTx_Taxa"_s);
    DBEdit2->setDisplayFormat(kFormatoTaxa);
    auto* grupo = new QGridLayout(GB_Taxas);
    grupo->addWidget(DBText1, 0, 0, 1, 2);
    grupo->addWidget(L_Md, 1, 0);
    grupo->addWidget(DBMoeda1, 1, 1);
    grupo->addWidget(new QLabel(u"Data"_s, GB_Taxas), 2, 0);
    grupo->addWidget(DBEdit1, 2, 1);
    grupo->addWidget(L_TaxaLOC, 3, 0);
    grupo->addWidget(DBEdit2, 3, 1);
    grupo->setRowStretch(4, 1);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(GB_Taxas);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(corpo, 1);
    box->addWidget(StatusBar1);

    connect(SB_Incluir, &QToolButton::clicked, this, ui::guard([this] { SB_IncluirClick(); }));
    connect(SB_Editar, &QToolButton::clicked, this, ui::guard([this] { SB_EditarClick(); }));
    connect(SB_Gravar, &QToolButton::clicked, this, ui::guard([this] { SB_GravarClick(); }));
    connect(SB_Cancel, &QToolButton::clicked, this, ui::guard([this] { SB_CancelClick(); }));
    connect(SB_Delete, &QToolButton::clicked, this, ui::guard([this] { SB_DeleteClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    // Rows are deleted only through SB_Delete, never from the grid.
    listKeys({DBGrid1});
    Botoes();
    registerTexts();
}

void TF_CostSheetTaxa::FormShow()
{
    CopiaTaxasDiarias();
    const QString taxaLocal = Tr(u"Taxa"_s) + u" "_s + session().constantes().EdLocSigla;
    L_TaxaLOC->setText(taxaLocal);
    DBGrid1->model()->setHeaderData(2, Qt::Horizontal, taxaLocal);
    Botoes();
    Panel1->setFocus();
}

void TF_CostSheetTaxa::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

void TF_CostSheetTaxa::Botoes()
{
    const bool livre = navegando();
    SB_Incluir->setEnabled(livre);
    SB_Editar->setEnabled(livre);
    SB_Delete->setEnabled(livre);
    DBGrid1->setEnabled(livre);
    SB_Gravar->setEnabled(!livre);
    SB_Cancel->setEnabled(!livre);
    StatusPanel[1]->setText(session().fin().ModoTxCost);
}

bool TF_CostSheetTaxa::SheetFechado()
{
    // The close date as stored: another workstation may have closed the
    // sheet since this one was read.
    const QDate fechado = session()
                              .connection()
                              .scalar(u"SELECT Cs_Finaliza from S_CostSheet\nwhere Cs_Codigo = :pp1"_s,
                                      {{u"pp1"_s, codigoSheet()}})
                              .toDate();
    if (!DataPreenchida(fechado))
        return false;
    Informa(Tr(u"Existe"_s) + u" "_s + Tr(u"Finalização Financeira"_s));
    return true;
}

void TF_CostSheetTaxa::SB_IncluirClick()
{
    Panel1->setFocus();
    if (!navegando() || SheetFechado())
        return;
    taxas().append();
    taxas().fieldByName(u"CsTx_CodResult"_s).setAsInteger(codigoSheet());
    Botoes();
}

bool TF_CostSheetTaxa::LinhaAlteravel()
{
    Panel1->setFocus();
    if (!navegando() || SheetFechado())
        return false;
    if (codigoTaxa() <= 0) {
        Informa(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return false;
    }
    return true;
}

void TF_CostSheetTaxa::SB_EditarClick()
{
    if (!LinhaAlteravel())
        return;
    taxas().edit();
    Botoes();
}

void TF_CostSheetTaxa::SB_GravarClick()
{
    Panel1->setFocus();
    if (navegando())
        return;
    db::Query& q = taxas();
    if (q.fieldByName(u"CsTx_Taxa"_s).asFloat() == 0) {
        Informa(Tr(u"Necessário"_s) + u" "_s + L_TaxaLOC->text());
        DBEdit2->setFocus();
        return;
    }
    const int moeda = q.fieldByName(u"CsTx_Moeda"_s).asInteger();
    if (moeda == 0) {
        Informa(Tr(u"Necessário"_s) + u" "_s + L_Md->text());
        DBMoeda1->setFocus();
        return;
    }
    // One rate per currency, whether the row is new or another row's
    // currency is changed into one already listed.
    if (db::exists(session().connection(),
                   u"SELECT CsTx_Codigo from S_CostSheetTaxa\nwhere CsTx_CodResult = :pp1 and CsTx_Moeda = :pp2\n"
                   u"and CsTx_Codigo <> :pp3"_s,
                   {{u"pp1"_s, codigoSheet()}, {u"pp2"_s, moeda}, {u"pp3"_s, codigoTaxa()}})) {
        Informa(Tr(u"Existe"_s) + u" "_s + Tr(u"Taxa"_s) + u" "_s + DBMoeda1->currentText());
        return;
    }
    PegaDataServidor();
    q.fieldByName(u"CsTx_DataTx"_s).setAsDate(session().constantes().HojeServidor);
    Grava([&q] { q.post(); });
}

void TF_CostSheetTaxa::SB_CancelClick()
{
    Panel1->setFocus();
    if (!navegando())
        taxas().cancel();
    AbreTaxasResultado();
    Botoes();
}

void TF_CostSheetTaxa::SB_DeleteClick()
{
    if (!LinhaAlteravel())
        return;
    if (MD.execute(Tr(u"Deletar registro selecionado"_s) + u" ?"_s, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo)
        != ui::mrOk)
        return;
    Grava([] { taxas().remove(); });
}

void TF_CostSheetTaxa::Grava(const std::function<void()>& escrita)
{
    GravaLinhaMaster(escrita, [this] {
        if (!navegando())
            taxas().cancel();
        AbreTaxasResultado();
        Botoes();
    });
}

void TF_CostSheetTaxa::SB_FecharClick()
{
    close();
}

bool TF_CostSheetTaxa::FormCloseQuery()
{
    Panel1->setFocus();
    if (navegando())
        return true;
    const int resposta = MD.execute(cadastro::textoMsg(&TF_Msg::Ms_EditNao, "Edição não foi Gravada ou Cancelada.")
                                        + u"\r\r"_s + cadastro::textoMsg(&TF_Msg::Ms_DesejaSair, "Deseja sair ?"),
                                    ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo);
    if (resposta != ui::mrYes)
        return false;
    taxas().cancel();
    Botoes();
    return true;
}
