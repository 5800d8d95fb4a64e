#include "trucking/U_TruckCusto.h"

#include "billing/U_CustoTxPgto.h"
#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "company/U_EndNomes.h"
#include "invoices/U_CustoBcoPgto.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_FornecedorPre.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"
#include "trucking/U_DM_Truck.h"
#include "trucking/U_TruckDestino.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using cadastro::textoMsg;

double TF_TruckCusto::TaxaPagamento = 0;

namespace {

const QString kDataCusto = u"dd/MM/yyyy"_s;

db::Query& qyCusto()
{
    return session().truck().qyCusMas;
}

// The column of field `campo` of slot n.
QString colunaSlot(int n, const char* campo)
{
    return u"Cum_Tx"_s + QString::number(n) + QLatin1String(campo);
}

db::Field campoSlot(int n, const char* campo)
{
    return qyCusto().fieldByName(colunaSlot(n, campo));
}

// A field that is NULL reads 0, as the old "empty" of a number column did.
bool semValor(int n)
{
    return campoSlot(n, "VlrOri").asFloat() == 0;
}

} // namespace

TF_TruckCusto::TF_TruckCusto(QWidget* owner) : ui::Form(owner, "F_TruckCusto", u"Custos"_s)
{
    TDM_Truck& truck = session().truck();
    db::DataSource* fonte = &truck.DS_CusMas;
    auto edit = [&](QWidget* pai, int n, const char* campo) {
        auto* e = new ui::DBEdit(pai);
        e->setObjectName(u"DBE"_s + QLatin1String(campo) + QString::number(n));
        e->setDataSource(fonte);
        e->setDataField(colunaSlot(n, campo));
        return e;
    };
    auto leitura = [&](QWidget* pai, int n, const char* campo) {
        ui::DBEdit* e = edit(pai, n, campo);
        e->setReadOnly(true);
        return e;
    };

    // A combo that takes only its items.
    auto lista = [&](int n, const char* nome, const char* campo, const QStringList& itens) {
        auto* c = new ui::DBComboBox(TS_Valor);
        c->setObjectName(QLatin1String(nome) + QString::number(n));
        c->setDataSource(fonte);
        c->setDataField(colunaSlot(n, campo));
        c->setEntries(itens);
        return c;
    };

    auto* topo = new QHBoxLayout;
    SB_Editar = ui::textButton(this, "SB_Editar", u"Editar"_s, u"Editar Registro Atual"_s);
    SB_Gravar = ui::textButton(this, "SB_Gravar", u"Gravar"_s, u"Grava Alteração"_s);
    SB_Cancelar = ui::textButton(this, "SB_Cancelar", u"Cancelar"_s, u"Cancela Alteração"_s);
    SB_ForneView = ui::textButton(this, "SB_ForneView", u"Fornecedor"_s, u"Fornecedor"_s);
    SB_BxEspe = ui::textButton(this, "SB_BxEspe", u"Baixa Especial"_s, u"Baixa Especial"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    for (QWidget* w : {SB_Editar, SB_Gravar, SB_Cancelar, SB_ForneView, SB_BxEspe, SB_Calendario, SB_Calculadora})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(SB_Fechar);

    PageControl1 = ui::named(new QTabWidget(this), "PageControl1");
    TS_Valor = ui::named(new QWidget, "TS_Valor");
    TS_Detalhe = ui::named(new QWidget, "TS_Detalhe");
    TS_Obs = ui::named(new QWidget, "TS_Obs");
    TS_New = ui::named(new QWidget, "TS_New");
    PageControl1->addTab(TS_Valor, u"VALOR ORIGINAL"_s);
    PageControl1->addTab(TS_Detalhe, u"DETALHE"_s);
    PageControl1->addTab(TS_Obs, u"OBSERVAÇÃO"_s);
    PageControl1->addTab(TS_New, u"Conceitos"_s);

    auto* valor = new QGridLayout(TS_Valor);
    const char* const titulosValor[] = {"Nome", "Valor", "Moeda", "Fornecedor", "", "Pagamento", "Status"};
    for (int c = 0; c < 7; ++c)
        valor->addWidget(new QLabel(QString::fromUtf8(titulosValor[c]), TS_Valor), 0, c + 1);
    GB_Pgto = ui::named(new QGroupBox(u"Pgto"_s, TS_Valor), "GB_Pgto");
    auto* pgto = new QGridLayout(GB_Pgto);
    auto* detalhe = new QGridLayout(TS_Detalhe);
    const char* const titulosDetalhe[] = {"Taxa", "Pgto", "Data", "Usuário", "Data", "Nr. Doc", "Vencimento"};
    for (int c = 0; c < 7; ++c)
        detalhe->addWidget(new QLabel(QString::fromUtf8(titulosDetalhe[c]), TS_Detalhe), 0, c + 1);
    auto* obs = new QVBoxLayout(TS_Obs);
    auto* cancelamentos = new QGridLayout;

    for (int n = 1; n <= Slots; ++n) {
        Slot& s = Tx[n];
        const QString numero = QString::number(n);
        valor->addWidget(new QLabel(numero, TS_Valor), n, 0);
        s.DBEditNomeTx = edit(TS_Valor, n, "Nome");
        s.DBEditNomeTx->setObjectName(u"DBEditNomeTx"_s + numero);
        s.DBEditNomeTx->setCharCase(ui::DBEdit::Upper);
        s.SB_PegaCodTx = ui::textButton(TS_Valor, "SB_PegaCodTx", u"..."_s, u"Classe"_s);
        s.SB_PegaCodTx->setObjectName(u"SB_PegaCodTx"_s + numero);
        s.SB_PegaCodTx->hide();
        auto* nome = new QHBoxLayout;
        nome->addWidget(s.SB_PegaCodTx);
        nome->addWidget(s.DBEditNomeTx);
        valor->addLayout(nome, n, 1);
        s.DBETx = edit(TS_Valor, n, "VlrOri");
        s.DBETx->setObjectName(u"DBETx"_s + numero);
        valor->addWidget(s.DBETx, n, 2);
        s.DBMoeda = new ui::DBLookupCombo(TS_Valor);
        s.DBMoeda->setObjectName(u"DBMoeda"_s + numero);
        s.DBMoeda->setDataSource(fonte);
        s.DBMoeda->setDataField(colunaSlot(n, "Md"));
        s.DBMoeda->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
        valor->addWidget(s.DBMoeda, n, 3);
        s.DBEditFoNom = leitura(TS_Valor, n, "FoNom");
        valor->addWidget(s.DBEditFoNom, n, 4);
        s.SB_Tx = ui::textButton(TS_Valor, "SB_Tx", u"..."_s, u"Fornecedor"_s);
        s.SB_Tx->setObjectName(u"SB_Tx"_s + numero);
        valor->addWidget(s.SB_Tx, n, 5);
        s.DBComboBox = lista(n, "DBComboBox", "Pgto", {u"PREPAID"_s, u"COLLECT"_s});
        valor->addWidget(s.DBComboBox, n, 6);
        s.DBCBStatus = lista(n, "DBCBStatus", "Status", {QString(), u"APROVADO"_s, u"STAND BY"_s, u"SOLICITAR"_s});
        valor->addWidget(s.DBCBStatus, n, 7);
        s.DBEReais = leitura(GB_Pgto, n, "Reais");
        s.CB_Pgto = new QCheckBox(GB_Pgto);
        s.CB_Pgto->setObjectName(u"CB_Pgto"_s + numero);
        pgto->addWidget(s.DBEReais, n - 1, 0);
        pgto->addWidget(s.CB_Pgto, n - 1, 1);

        detalhe->addWidget(new QLabel(numero, TS_Detalhe), n, 0);
        s.DBETaxa = leitura(TS_Detalhe, n, "Taxa");
        s.DBEPgtoUsu = leitura(TS_Detalhe, n, "PgtoUsu");
        s.DBEPgtoDt = leitura(TS_Detalhe, n, "PgtoDt");
        s.DBEOriUsu = leitura(TS_Detalhe, n, "OriUsu");
        s.DBEOriDt = leitura(TS_Detalhe, n, "OriDt");
        s.DBENrDoc = edit(TS_Detalhe, n, "NrDoc");
        s.DBENrDoc->setCharCase(ui::DBEdit::Upper);
        s.DBEVencto = edit(TS_Detalhe, n, "Vencto");
        int coluna = 1;
        for (QWidget* w : {s.DBETaxa, s.DBEPgtoUsu, s.DBEPgtoDt, s.DBEOriUsu, s.DBEOriDt, s.DBENrDoc, s.DBEVencto})
            detalhe->addWidget(w, n, coluna++);

        s.CB_Canc = new QCheckBox(numero, TS_Obs);
        s.CB_Canc->setObjectName(u"CB_Canc"_s + numero);
        s.DBECancUsu = leitura(TS_Obs, n, "CancUsu");
        s.DBECancDt = leitura(TS_Obs, n, "CancDt");
        cancelamentos->addWidget(s.CB_Canc, n - 1, 0);
        cancelamentos->addWidget(s.DBECancUsu, n - 1, 1);
        cancelamentos->addWidget(s.DBECancDt, n - 1, 2);

        connect(s.DBETx, &QLineEdit::textEdited, this, ui::guard([this, n] { MarcaOrigemSlot(n); }));
        connect(s.DBETx, &QLineEdit::editingFinished, this, ui::guard([this, n] { SugereMoedaLado(n); }));
        connect(s.SB_Tx, &QToolButton::clicked, this, ui::guard([this, n] { PegaFornecedorSlot(n); }));
        connect(s.SB_PegaCodTx, &QToolButton::clicked, this, ui::guard([this, n] { PegaConceitoSlot(n); }));
        connect(s.CB_Pgto, &QCheckBox::clicked, this, ui::guard([this] { LimpaReaisDesmarcados(); }));
    }
    valor->addWidget(GB_Pgto, 1, 8, Slots, 1);

    L_Obs = ui::named(new QLabel(u"Tem observação cadastrada"_s, TS_Valor), "L_Obs");
    L_Obs->hide();
    valor->addWidget(L_Obs, Slots + 1, 1, 1, 4);
    GB_Obs = ui::named(new QGroupBox(u"Observação"_s, TS_Obs), "GB_Obs");
    GB_Obs->hide();
    DBMemoObs = ui::named(new ui::DBMemo(TS_Obs), "DBMemoObs");
    DBMemoObs->setDataSource(fonte);
    DBMemoObs->setDataField(u"Cum_Observacao"_s);
    SB_DetalhePgto = ui::textButton(TS_Obs, "SB_DetalhePgto", u"Detalhe"_s, u"Detalhe"_s);
    (new QVBoxLayout(GB_Obs))->addWidget(new QLabel(u"Tem observação cadastrada"_s, GB_Obs));
    obs->addWidget(GB_Obs);
    obs->addWidget(DBMemoObs, 1);
    obs->addLayout(cancelamentos);
    obs->addWidget(SB_DetalhePgto);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 200, 90);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(PageControl1, 1);
    box->addWidget(StatusBar1);

    connect(SB_Editar, &QToolButton::clicked, this, ui::guard([this] { SB_EditarClick(); }));
    connect(SB_Gravar, &QToolButton::clicked, this, ui::guard([this] { SB_GravarClick(); }));
    connect(SB_Cancelar, &QToolButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    connect(SB_ForneView, &QToolButton::clicked, this, ui::guard([this] { SB_ForneViewClick(); }));
    connect(SB_BxEspe, &QToolButton::clicked, this, ui::guard([this] { SB_BxEspeClick(); }));
    connect(SB_DetalhePgto, &QToolButton::clicked, this, ui::guard([this] { SB_DetalhePgtoClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });

    SB_Editar->setEnabled(true);
    SB_Gravar->setEnabled(false);
    SB_Cancelar->setEnabled(false);
    DesabilitaMarcas();
    registerTexts();
}

TF_TruckCusto::~TF_TruckCusto()
{
    // An unposted concept row and the cost row go with the screen.
    ui::runGuarded([] {
        session().truck().qyCusMasNew.close();
        qyCusto().close();
    });
}

void TF_TruckCusto::FormShow()
{
    PageControl1->setCurrentWidget(TS_Valor);
    MostraObservacao();
    MostraModo();
    db::Query& q = qyCusto();
    const QDate fim = session()
                          .connection()
                          .scalar(u"SELECT Cs_Finaliza from S_CostSheet\nwhere Cs_CodMaster = :ppCod"_s,
                                  {{u"ppCod"_s, q.fieldByName(u"Cum_CodMaster"_s).asInteger()}})
                          .toDate();
    DataFinaliza = fim.isValid() && fim > QDate(1899, 12, 30) ? fim : QDate();
    session().cad1().AbreMoedasAtivas();
    FormataCampos();
    GB_Pgto->setTitle(Tr(u"Pgto"_s) + u" "_s + Tr(u"Valor"_s) + u" ("_s + session().constantes().EdLocSigla + u")"_s);
    SB_DetalhePgto->setText(Tr(u"Detalhe"_s) + u" "_s + Tr(u"Pgto"_s));
    if (ModoContabil()) {
        const TF_EndNomes nomes;
        for (int n = 1; n <= Slots; ++n) {
            if (nomes.CB_FixoMa[n])
                continue;
            Tx[n].DBEditNomeTx->setReadOnly(true);
            Tx[n].DBEditNomeTx->setFixedWidth(108);
            Tx[n].SB_PegaCodTx->show();
        }
    }
}

void TF_TruckCusto::FormataCampos()
{
    for (int n = 1; n <= Slots; ++n) {
        const Slot& s = Tx[n];
        for (ui::DBEdit* e : {s.DBEOriDt, s.DBEPgtoDt, s.DBEVencto, s.DBECancDt})
            e->setDisplayFormat(kDataCusto);
        s.DBETx->setDisplayFormat(u"###,###,##0.00"_s);
        s.DBEReais->setDisplayFormat(u"###,###,##0.00"_s);
        s.DBETaxa->setDisplayFormat(u"###,###,##0.0000000"_s);
    }
}

bool TF_TruckCusto::ModoContabil()
{
    return session().constantes().EdTaxaContabil == u"True"_s;
}

int TF_TruckCusto::MoedaLocal()
{
    db::Query& moedas = session().cad1().qyMoeda;
    if (!moedas.active())
        return 0;
    for (moedas.first(); !moedas.eof(); moedas.next())
        if (moedas.fieldByName(u"Mo_Local"_s).asBoolean())
            return moedas.fieldByName(u"Mo_Codigo"_s).asInteger();
    return 0;
}

bool TF_TruckCusto::Navegando()
{
    const db::DsState s = qyCusto().state();
    return s == db::DsState::Browse || s == db::DsState::Inactive;
}

void TF_TruckCusto::MostraModo()
{
    StatusPanel[1]->setText(session().truck().ModoCusMas);
}

void TF_TruckCusto::MostraObservacao()
{
    const bool tem = !qyCusto().fieldByName(u"Cum_Observacao"_s).asString().trimmed().isEmpty();
    L_Obs->setVisible(tem);
    GB_Obs->setVisible(tem);
}

void TF_TruckCusto::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// ---------------------------------------------------------------- editing

void TF_TruckCusto::SB_EditarClick()
{
    db::Query& q = qyCusto();
    const int master = q.fieldByName(u"Cum_CodMaster"_s).asInteger();
    if (ChecaFinalizacaoMaster(master).isValid() && !TemNivel(u"30"_s))
        return;
    if (ChecaAuditoriaMaster(master).isValid() && !TemNivel(u"40"_s))
        return;
    TaxaPagamento = 0;
    SB_Editar->setEnabled(false);
    SB_Gravar->setEnabled(true);
    SB_Cancelar->setEnabled(true);
    q.edit();
    // A fixed slot always carries the installation's name; its class code is
    // kept as stored, since the installation gives none.
    const TF_EndNomes nomes;
    for (int n = 1; n <= Slots; ++n)
        if (nomes.CB_FixoMa[n])
            campoSlot(n, "Nome").setAsString(nomes.EdTxMa[n]);
    if (TemBaixaEspecial())
        Informa(Tr(u"Processo"_s) + u" "_s + Tr(u"Com"_s).toLower() + u" "_s + Tr(u"Baixa Especial"_s) + u"."_s);
    HabilitaValores();
    HabilitaPagamentos();
    HabilitaCancelamentos();
    TravaNomesFixos();
    MostraModo();
}

bool TF_TruckCusto::TemBaixaEspecial()
{
    for (int n = 1; n <= Slots; ++n)
        if (!campoSlot(n, "PgtoDt").asDate().isNull() && campoSlot(n, "Reais").asFloat() == 0)
            return true;
    return false;
}

void TF_TruckCusto::HabilitaValores()
{
    const bool fechado = DataFinaliza.isValid();
    for (int n = 1; n <= Slots; ++n) {
        const bool aberto = !fechado && campoSlot(n, "Reais").asFloat() == 0 && campoSlot(n, "PgtoDt").asDate().isNull();
        Tx[n].DBETx->setEnabled(aberto);
        Tx[n].DBMoeda->setEnabled(aberto);
        Tx[n].DBComboBox->setEnabled(aberto);
    }
    if (fechado)
        Informa(Tr(u"Finalização Financeira"_s) + u":  "_s + text::formatDate(DataFinaliza));
}

void TF_TruckCusto::TravaNomesFixos()
{
    const TF_EndNomes nomes;
    for (int n = 1; n <= Slots; ++n)
        if (nomes.CB_FixoMa[n])
            Tx[n].DBEditNomeTx->setReadOnly(true);
}

void TF_TruckCusto::MarcaOrigemSlot(int n)
{
    if (qyCusto().state() != db::DsState::Edit)
        return;
    const TF_Constantes& c = session().constantes();
    campoSlot(n, "OriUsu").setAsString(c.ENome);
    // The login date, not today's: a session that runs past midnight keeps it.
    campoSlot(n, "OriDt").setAsDate(text::parseDate(c.EDataServ));
}

void TF_TruckCusto::SugereMoedaLado(int n)
{
    if (Navegando() || semValor(n))
        return;
    if (campoSlot(n, "Md").asInteger() <= 0) {
        if (const int local = MoedaLocal(); local > 0)
            campoSlot(n, "Md").setAsInteger(local);
    }
    if (campoSlot(n, "Pgto").asString().isEmpty())
        campoSlot(n, "Pgto").setAsString(EditExpImp == u"imp"_s ? u"COLLECT"_s : u"PREPAID"_s);
}

void TF_TruckCusto::PegaFornecedorSlot(int n)
{
    if (Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    ChamaPre(this, Tr(u"Fornecedor"_s), u"fornecedor"_s, [n](db::Query& c) {
        campoSlot(n, "FoCod").setAsInteger(c.fieldByName(u"Fo_Codigo"_s).asInteger());
        campoSlot(n, "FoNom").setAsString(c.fieldByName(u"Fo_Fantasia"_s).asString());
    });
}

void TF_TruckCusto::PegaConceitoSlot(int n)
{
    if (Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    {
        TF_FuncaoRotina rotina(this);
        rotina.EscolheConceito(u"TRUCK"_s, u"Master"_s, u"Local"_s);
    }
    const FuncaoRotinaVars& escolha = session().rotina;
    if (escolha.ConceitoNome.isEmpty())
        return;
    campoSlot(n, "Nome").setAsString(escolha.ConceitoNome);
    campoSlot(n, "CodClasse").setAsInteger(escolha.ConceitoCodigo);
}

void TF_TruckCusto::SB_ForneViewClick()
{
    TF_FornecedorPre f(this);
    ui::showModal(f);
}

// ---------------------------------------------------------------- saving

void TF_TruckCusto::SB_GravarClick()
{
    db::Query& q = qyCusto();
    if (q.state() == db::DsState::Edit) {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoCustoMaster(q.fieldByName(u"Cum_Codigo"_s).asInteger()))
            return;
    }
    UltimaDataPgto = QDate();
    LimpaSlotsVazios();
    if (!ConfereSlots())
        return;
    if (!CancelaPagamentos())
        return;
    TaxaPagamento = 0;
    // The stamp read is the edit guard's token: a save stopped after the
    // stamp puts it back, or saving again would be taken for another user's.
    const QVariant lido[] = {q.fieldByName(u"Cum_Usuario"_s).value(), q.fieldByName(u"Cum_UsuData"_s).value(),
                             q.fieldByName(u"Cum_UsuHora"_s).value()};
    auto devolveCarimbo = [&] {
        int i = 0;
        for (const char* c : {"Cum_Usuario", "Cum_UsuData", "Cum_UsuHora"})
            q.fieldByName(QLatin1String(c)).setValue(lido[i++]);
    };
    CarimbaRegistro(q, u"Cum"_s);
    if (!PagaSlots()) {
        devolveCarimbo();
        return;
    }
    LimpaValoresZerados();
    // The bank movement and the paid slots are one unit: a post the server
    // refuses leaves no debit for costs that were not paid. A refused post
    // drops the pending change: the buttons then follow the row back to
    // browsing as after a save.
    try {
        db::Transaction unidade(session().connection());
        if (!LancaBancoSlots()) {
            devolveCarimbo();
            return;
        }
        EnviaIntegracao(u"custo_master"_s);
        q.post();
        unidade.commit();
    } catch (...) {
        if (Navegando())
            FimEdicao();
        throw;
    }
    FimEdicao();
    MostraObservacao();
}

void TF_TruckCusto::FimEdicao()
{
    StatusPanel[0]->clear();
    SB_Editar->setEnabled(true);
    SB_Gravar->setEnabled(false);
    SB_Cancelar->setEnabled(false);
    MostraModo();
    DesabilitaMarcas();
}

void TF_TruckCusto::LimpaSlotsVazios()
{
    for (int n = 1; n <= Slots; ++n) {
        if (!semValor(n))
            continue;
        for (const char* campo : {"Nome", "Md", "Pgto", "VlrOri", "Taxa", "Status", "FoCod", "FoNom"})
            campoSlot(n, campo).clear();
    }
}

bool TF_TruckCusto::ConfereSlots()
{
    for (int n = 1; n <= Slots; ++n) {
        if (semValor(n)) {
            for (const char* campo : {"Pgto", "Md", "VlrOri"})
                campoSlot(n, campo).clear();
            continue;
        }
        const QString necessario = Tr(u"Necessário"_s) + u" "_s;
        if (campoSlot(n, "Nome").asString().isEmpty()) {
            Informa(necessario + Tr(u"Nome"_s) + u" "_s + Tr(u"Tx"_s) + u" "_s + QString::number(n));
            return false;
        }
        const QString nome = Tx[n].DBEditNomeTx->text();
        if (campoSlot(n, "Md").asInteger() <= 0) {
            Informa(necessario + Tr(u"Moeda"_s) + u"  "_s + nome);
            return false;
        }
        if (campoSlot(n, "Pgto").asString().isEmpty()) {
            Informa(necessario + Tr(u"Pagamento"_s) + u"  "_s + nome);
            return false;
        }
    }
    return true;
}

void TF_TruckCusto::LimpaValoresZerados()
{
    for (int n = 1; n <= Slots; ++n)
        if (semValor(n))
            campoSlot(n, "VlrOri").clear();
}

void TF_TruckCusto::DesabilitaMarcas()
{
    for (int n = 1; n <= Slots; ++n) {
        Tx[n].CB_Pgto->setEnabled(false);
        Tx[n].CB_Canc->setEnabled(false);
    }
}

// ---------------------------------------------------------------- payments

namespace {

bool semData(int n)
{
    return campoSlot(n, "PgtoDt").asDate().isNull();
}

bool semReais(int n)
{
    return campoSlot(n, "Reais").asFloat() == 0;
}

// The old "date 0" handed to a screen that reads a date text.
const QString kDataZero = u"30/12/1899"_s;

} // namespace

void TF_TruckCusto::HabilitaPagamentos()
{
    for (int n = 1; n <= Slots; ++n) {
        const bool aberto = !semValor(n) && semData(n);
        Tx[n].CB_Pgto->setEnabled(aberto);
        Tx[n].CB_Pgto->setChecked(false);
        Tx[n].DBCBStatus->setEnabled(aberto);
    }
    // Only an approved cost is paid.
    for (int n = 1; n <= Slots; ++n)
        Tx[n].CB_Pgto->setEnabled(campoSlot(n, "Status").asString() == u"APROVADO"_s && semData(n));
}

void TF_TruckCusto::HabilitaCancelamentos()
{
    for (int n = 1; n <= Slots; ++n) {
        // A tick left from an edit that was cancelled still counts.
        const bool pago = !semData(n);
        Tx[n].CB_Canc->setEnabled(pago);
        if (!pago)
            Tx[n].CB_Canc->setChecked(false);
    }
}

void TF_TruckCusto::LimpaReaisDesmarcados()
{
    if (Navegando())
        return;
    for (int n = 1; n <= Slots; ++n) {
        const QCheckBox* b = Tx[n].CB_Pgto;
        if (!b->isChecked() && b->isEnabled() && semData(n))
            campoSlot(n, "Reais").clear();
    }
}

bool TF_TruckCusto::CancelaPagamentos()
{
    PegaDataServidor();
    bool algum = false;
    for (int n = 1; n <= Slots; ++n)
        algum = algum || Tx[n].CB_Canc->isChecked();
    if (!algum)
        return true;
    const QString pergunta = Tr(u"Pagamento"_s) + u" "_s + Tr(u"Selecionado"_s) + u"\r\r"_s + Tr(u"Deseja Cancelar?"_s);
    if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) != ui::mrOk)
        return false;
    const TF_Constantes& c = session().constantes();
    for (int n = 1; n <= Slots; ++n) {
        if (!Tx[n].CB_Canc->isChecked())
            continue;
        Tx[n].CB_Canc->setChecked(false);
        // Value, currency, side, status and supplier stay: the slot is open again.
        for (const char* campo : {"Taxa", "PgtoUsu", "PgtoDt", "Reais"})
            campoSlot(n, campo).clear();
        campoSlot(n, "CancDt").setAsDate(c.HojeServidor);
        campoSlot(n, "CancUsu").setAsString(c.ENome);
    }
    return true;
}

bool TF_TruckCusto::PagaSlots()
{
    PegaDataServidor();
    TaxaPagamento = 0;
    const TF_Constantes& c = session().constantes();
    for (int n = 1; n <= Slots; ++n) {
        if (!Tx[n].CB_Pgto->isChecked()) {
            if (semReais(n) && qyCusto().state() == db::DsState::Edit)
                campoSlot(n, "Reais").clear();
            continue;
        }
        const char* falta = campoSlot(n, "Md").asInteger() < 1 ? "Moeda" : semValor(n) ? "Valor Original" : nullptr;
        if (falta) {
            MD.execute(Tx[n].DBEditNomeTx->text() + u" - "_s + Tr(u"Necessário"_s) + u" "_s
                           + Tr(QString::fromUtf8(falta)),
                       ui::mkError, PegaIdioma());
            Tx[n].CB_Pgto->setChecked(false);
            return false;
        }
        TaxaPagamento = PegaTaxaPagamento(campoSlot(n, "Md").asInteger());
        // A rate given up leaves this slot unpaid and ticked; the others go on.
        if (TaxaPagamento == 0)
            continue;
        campoSlot(n, "PgtoDt").setAsDate(UltimaDataPgto.isValid() ? UltimaDataPgto : c.HojeServidor);
        campoSlot(n, "PgtoUsu").setAsString(c.ENome);
        campoSlot(n, "Taxa").setAsFloat(TaxaPagamento);
        // Kept at full precision, not taken to cents.
        const long double reais = static_cast<long double>(campoSlot(n, "VlrOri").asFloat()) * TaxaPagamento;
        campoSlot(n, "Reais").setAsFloat(static_cast<double>(reais));
    }
    return true;
}

bool TF_TruckCusto::PerguntaTaxa(const QString& rotulo, double* taxa)
{
    TF_CustoTxPgto d(this);
    d.Edit1->setText(u"0"_s);
    if (!rotulo.isEmpty())
        d.Label3->setText(rotulo);
    ui::showModal(d);
    double lida = 0;
    if (d.EditParam->text() != u"OK"_s || !text::parseAmount(d.Edit1->text(), &lida)) {
        UltimaDataPgto = QDate();
        return false;
    }
    UltimaDataPgto = d.DateEdit1->value();
    *taxa = lida;
    return true;
}

double TF_TruckCusto::PegaTaxaPagamento(int moeda)
{
    if (moeda == MoedaLocal())
        return 1;
    double taxa = 0;
    return PerguntaTaxa(QString(), &taxa) ? taxa : 0;
}

bool TF_TruckCusto::LancaBancoSlots()
{
    double total = 0;
    for (int n = 1; n <= Slots; ++n)
        if (Tx[n].CB_Pgto->isChecked() && !semReais(n))
            total += campoSlot(n, "Reais").asFloat();
    if (total == 0)
        return true;
    TF_CustoBcoPgto b(this);
    b.setWindowTitle(windowTitle() + u" - "_s + Tr(u"Pagamento"_s));
    b.EditParam->clear();
    b.pValorTotal->setText(text::formatFloat(u"###,###,##0.00 "_s, total));
    b.EdTot->setText(text::formatFloat(QString(), total));
    b.Ed_DtPg->setText(UltimaDataPgto.isValid() ? text::formatDate(UltimaDataPgto) : kDataZero);
    ui::showModal(b);
    Parar = b.EditParam->text();
    return Parar.isEmpty();
}

void TF_TruckCusto::SB_DetalhePgtoClick()
{
    TF_CustoBcoPgto b(this);
    b.setWindowTitle(windowTitle() + u" - "_s + Tr(u"Pagamento"_s));
    for (QLineEdit* e : {b.EditParam, b.EdTot, b.Ed_DtPg})
        e->clear();
    b.pValorTotal->clear();
    b.SB_Banco->setEnabled(false);
    ui::showModal(b);
}

// ---------------------------------------------------------------- special write-off

void TF_TruckCusto::SB_BxEspeClick()
{
    db::Query& q = qyCusto();
    if (!Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    if (!TemNivel(u"31"_s))
        return;
    // It rewrites every slot's payment: the close and audit locks and the
    // edit guard of Editar hold for it too.
    const int master = q.fieldByName(u"Cum_CodMaster"_s).asInteger();
    if (ChecaFinalizacaoMaster(master).isValid() && !TemNivel(u"30"_s))
        return;
    if (ChecaAuditoriaMaster(master).isValid() && !TemNivel(u"40"_s))
        return;
    {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoCustoMaster(q.fieldByName(u"Cum_Codigo"_s).asInteger()))
            return;
    }
    BaixaEspecial();
}

void TF_TruckCusto::BaixaEspecial()
{
    UltimaDataPgto = QDate();
    Parar.clear();
    const QString confirma = u"   "_s + Tr(u"Confirma ?"_s);
    if (!TemBaixaEspecial()) {
        if (MD.execute(Tr(u"Baixa Especial"_s) + confirma, ui::mkWarning, PegaIdioma(), ui::Buttons::YesNo)
            != ui::mrYes)
            return;
        AplicaBaixaEspecial();
        if (!Parar.isEmpty())
            CancelaBaixaEspecial();
        return;
    }
    if (MD.execute(Tr(u"Cancelamento"_s) + u" "_s + Tr(u"Baixa Especial"_s) + confirma, ui::mkConfirmation,
                   PegaIdioma(), ui::Buttons::YesNo)
        == ui::mrYes)
        CancelaBaixaEspecial();
}

void TF_TruckCusto::AplicaBaixaEspecial()
{
    db::Query& q = qyCusto();
    const int local = session()
                          .connection()
                          .scalar(u"SELECT Mo_Codigo from A_Moeda\nwhere Mo_Local =:ppMo"_s, {{u"ppMo"_s, true}})
                          .toInt();
    PegaDataServidor();
    q.edit();
    CarimbaRegistro(q, u"Cum"_s);
    const TF_Constantes& c = session().constantes();
    for (int n = 1; n <= Slots; ++n) {
        double taxa = 0;
        if (semReais(n) && semData(n)) {
            const int moeda = campoSlot(n, "Md").asInteger();
            if (moeda == local)
                taxa = 1;
            else if (!semValor(n)) {
                // A currency no longer active is not in the picker: its
                // symbol is read from the currency itself.
                QString sigla = Tx[n].DBMoeda->currentText();
                if (sigla.isEmpty())
                    sigla = PegaSiglaMoeda(moeda);
                taxa = PegaTaxaBaixaEspecial(moeda, sigla);
                if (!Parar.isEmpty())
                    break;
            }
        }
        if (!semReais(n))
            continue;
        if (taxa > 0)
            campoSlot(n, "Taxa").setAsFloat(taxa);
        campoSlot(n, "PgtoDt").setAsDate(c.HojeServidor);
        campoSlot(n, "PgtoUsu").setAsString(c.ENome);
    }
    q.post();
}

double TF_TruckCusto::PegaTaxaBaixaEspecial(int moeda, const QString& sigla)
{
    // One rate per currency: a slot already written off in it gives its own.
    for (int n = 1; n <= Slots; ++n) {
        const double taxa = campoSlot(n, "Taxa").asFloat();
        if (semReais(n) && !semData(n) && taxa > 0 && campoSlot(n, "Md").asInteger() == moeda)
            return taxa;
    }
    double taxa = 0;
    if (PerguntaTaxa(Tr(u"Taxa"_s) + u"  "_s + sigla, &taxa))
        return taxa;
    Parar = u"abort"_s;
    return 0;
}

void TF_TruckCusto::CancelaBaixaEspecial()
{
    db::Query& q = qyCusto();
    PegaDataServidor();
    q.edit();
    CarimbaRegistro(q, u"Cum"_s);
    for (int n = 1; n <= Slots; ++n) {
        if (!semReais(n) || semData(n))
            continue;
        campoSlot(n, "Taxa").clear();
        campoSlot(n, "PgtoDt").clear();
    }
    q.post();
}

void TF_TruckCusto::SB_CancelarClick()
{
    TaxaPagamento = 0;
    if (!Navegando())
        qyCusto().cancel();
    FimEdicao();
}

bool TF_TruckCusto::FormCloseQuery()
{
    if (qyCusto().state() != db::DsState::Edit)
        return true;
    if (!registro::confirmaSaida(qyCusto(), MD, false))
        return false;
    SB_CancelarClick();
    return true;
}

// ---------------------------------------------------------------- opener

bool AbreCustosMaster(QWidget& owner)
{
    db::Query& master = session().truck().qyMaster;
    const db::DsState estado = master.state();
    ui::MessageDlg md;
    const int codigo = CodigoMasterAberto();
    if (!registro::confereRegistroNavegando(md, estado != db::DsState::Edit && estado != db::DsState::Insert, codigo))
        return false;
    db::Query& q = qyCusto();
    q.close();
    q.SQL = QStringList{u"SELECT * from S_CustoMaster"_s, u"where Cum_CodMaster = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    if (q.isEmpty() || q.fieldByName(u"Cum_Codigo"_s).asInteger() <= 0) {
        q.append();
        q.fieldByName(u"Cum_CodMaster"_s).setAsInteger(codigo);
        q.post();
    }
    TF_TruckCusto f(&owner);
    f.setWindowTitle(owner.windowTitle() + u" - "_s + Tr(u"Custos"_s) + u" Master"_s);
    f.EditExpImp = master.fieldByName(u"Mat_TipoExpImp"_s).asString();
    ui::showModal(f);
    q.close();
    return true;
}

QToolButton* BotaoCustosMaster(QWidget& editor, QWidget* pai)
{
    QToolButton* b = ui::textButton(pai, "SB_CusMas", u"Custos"_s, u"Custos"_s);
    QObject::connect(b, &QToolButton::clicked, &editor, ui::guard([&editor] {
        // A field being typed on the master is taken before the check.
        if (auto* painel = editor.findChild<QWidget*>(u"Panel1"_s))
            painel->setFocus();
        AbreCustosMaster(editor);
    }));
    return b;
}
