/*
 * Edits the numbered charge slots of one process. The process row and the charges row come from
 * queries shared through the session, opened before the screen is shown; the slot widgets are
 * bound to the charges query. Editing checks the locks, disables settled slots and puts the query
 * in edit mode; saving empties slots without value, validates, stamps and posts. The special
 * write-off goes the other way: it needs browse mode, writes by a conditional statement and then
 * rereads the row.
 */
#include "billing/U_Adicional.h"

#include "billing/AdValorem.h"
#include "billing/BaixaEspecial.h"
#include "billing/CalculoRecibo.h"
#include "billing/U_AdicionalAdianta.h"
#include "custo/U_CustoTxPgto.h"
#include "billing/U_Adicional_New.h"
#include "billing/U_Cobranca.h"
#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "company/U_EndNomes.h"
#include "data/Moedas.h"
#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using cadastro::textoMsg;

namespace {

db::Query& taxas()
{
    return session().serv().qyAdicional;
}

db::Query& processo()
{
    return session().serv().qyServ;
}

// The column name is put together from prefix, slot number and suffix, so one suffix serves the
// same field in whichever slot is asked for.
db::Field campoSlot(int n, const char* campo)
{
    return taxas().fieldByName(slot::coluna(u"Adc"_s, n, QLatin1String(campo)));
}

// Zero marks an unused slot: the save empties it, the checks pass over it and the cost copy may
// fill it.
bool semValor(int n)
{
    return campoSlot(n, "VlrOri").asFloat() == 0;
}

int inteiroProcesso(const char* campo)
{
    return db::currentValue(processo(), QLatin1String(campo)).toInt();
}

QString textoProcesso(const char* campo)
{
    return db::currentText(processo(), QLatin1String(campo));
}

// Reopens `q` on `sql`, whose one parameter pp1 is the process `codigo`.
void reabre(db::Query& q, const QStringList& sql, int codigo)
{
    q.close();
    q.SQL = sql;
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
}

// A date column that holds no date reads null, as does the zero date.
QDate dataValida(const QVariant& v)
{
    const QDate d = v.toDate();
    return db::dateSet(d) ? d : QDate();
}

} // namespace

TF_Adicional::TF_Adicional(QWidget* owner) : ui::Form(owner, "F_Adicional", u"Taxas"_s)
{
    TDM_Serv& serv = session().serv();
    db::DataSource* fonte = &serv.DS_Adicional;
    auto edit = [](QWidget* pai, int n, const char* nome, const char* campo) {
        return EditSlotTaxa(pai, n, nome, campo);
    };

    PanelBotoes = ui::named(new QFrame(this), "PanelBotoes");
    // Lets a click on the bar or the Tab key take the focus as well, which ends an entry in
    // progress just as FocaBotoes does.
    PanelBotoes->setFocusPolicy(Qt::StrongFocus);
    SB_Editar = ui::textButton(PanelBotoes, "SB_Editar", u"Editar"_s, u"Alterar Taxas"_s);
    SB_Gravar = ui::textButton(PanelBotoes, "SB_Gravar", u"Gravar"_s, u"Confirmar Alteração"_s);
    SB_Cancela = ui::textButton(PanelBotoes, "SB_Cancela", u"Cancelar"_s, u"Cancela Alteração"_s);
    SB_Cobranca = ui::textButton(PanelBotoes, "SB_Cobranca", u"Cobrança"_s, u"Aviso de Cobrança"_s);
    SB_Adianta = ui::textButton(PanelBotoes, "SB_Adianta", u"Adiantamento"_s, u"Adiantamento de Numerário"_s);
    SB_AdiNew = ui::textButton(PanelBotoes, "SB_AdiNew", u"Outros Conceitos"_s, u"Outros Conceitos"_s);
    SB_BxEspecial = ui::textButton(PanelBotoes, "SB_BxEspecial", u"Baixa Especial"_s, u"Baixa Especial"_s);
    SB_PegarCustos = ui::textButton(PanelBotoes, "SB_PegarCustos", u"Copiar Custos"_s,
                  u"Informar Valores para AWB ou para Agente"_s);
    SB_Calendario = ui::textButton(PanelBotoes, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(PanelBotoes, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(PanelBotoes, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout(PanelBotoes);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Editar, SB_Gravar, SB_Cancela, SB_Cobranca, SB_Adianta,
                                                      SB_AdiNew, SB_BxEspecial, SB_PegarCustos, SB_Calendario,
                                                      SB_Calculadora})
        botoes->addWidget(w);
    botoes->addStretch();
    botoes->addWidget(SB_Fechar);

    L_Cliente = ui::named(new QLabel(this), "L_Cliente");
    L_Referencia = ui::named(new QLabel(this), "L_Referencia");
    EditExpImp = ui::named(new QLineEdit(this), "EditExpImp");
    // A hidden carrier: SB_CobrancaClick hands the text it holds to the billing screen.
    EditExpImp->hide();
    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel(u"Cliente"_s, this));
    cabecalho->addWidget(L_Cliente, 1);
    cabecalho->addWidget(new QLabel(u"Referência"_s, this));
    cabecalho->addWidget(L_Referencia, 1);

    auto* grade = new QGridLayout;
    const char* const titulos[] = {"Nome", "Valor", "Moeda", "Pgto"};
    // The titles sit over columns 2 to 5; column 0 has the slot number and column 1 the class
    // button.
    for (int c = 0; c < 4; ++c)
        grade->addWidget(new QLabel(QString::fromUtf8(titulos[c]), this), 0, c + 2);
    // The two groups frame their columns from the title row down, under the
    // read-only boxes, which are made later and so lie on top and keep to
    // the rows of their slots.
    GB_TxConv = ui::named(new QGroupBox(u"Tx. Conv."_s, this), "GB_TxConv");
    GB_Pgto = ui::named(new QGroupBox(u"Recibo"_s, this), "GB_Pgto");
    // A span of Slots + 1 rows takes in title row 0 and slot rows 1 to Slots.
    grade->addWidget(GB_TxConv, 0, 6, Slots + 1, 1);
    grade->addWidget(GB_Pgto, 0, 7, Slots + 1, 3);
    // Slots count from 1, in step with the Tx index, the grid row and the number in the column
    // name.
    for (int n = 1; n <= Slots; ++n) {
        Slot& s = Tx[n];
        const QString numero = QString::number(n);
        s.SB_Tx = ui::textButton(this, "SB_Tx", numero, u"Classe"_s);
        s.SB_Tx->setObjectName(u"SB_Tx"_s + numero);
        // FormShow brings the button back when the slot's name has to be picked from the classes
        // instead of typed.
        s.SB_Tx->hide();
        grade->addWidget(new QLabel(numero, this), n, 0);
        grade->addWidget(s.SB_Tx, n, 1);
        s.DBENomeTx = edit(this, n, "DBENomeTx", "Nome");
        s.DBENomeTx->setCharCase(ui::DBEdit::Upper);
        // Slots 1 and 2 of a trucking house are named by the installation.
        s.DBENomeTx->setReadOnly(n <= 2);
        grade->addWidget(s.DBENomeTx, n, 2);
        s.DBEtx = edit(this, n, "DBEtx", "VlrOri");
        grade->addWidget(s.DBEtx, n, 3);
        s.DBLookupComboBox = new ui::DBLookupCombo(this);
        s.DBLookupComboBox->setObjectName(u"DBLookupComboBox"_s + numero);
        s.DBLookupComboBox->setDataSource(fonte);
        s.DBLookupComboBox->setDataField(slot::coluna(u"Adc"_s, n, u"Md"_s));
        // The row stores the currency's Mo_Codigo while the combo shows its Mo_Sigla;
        // PegaTaxaBaixa later uses that shown text as the currency's label.
        s.DBLookupComboBox->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
        grade->addWidget(s.DBLookupComboBox, n, 4);
        s.DBComboBox = new ui::DBComboBox(this);
        s.DBComboBox->setObjectName(u"DBComboBox"_s + numero);
        s.DBComboBox->setDataSource(fonte);
        s.DBComboBox->setDataField(slot::coluna(u"Adc"_s, n, u"Pgto"_s));
        s.DBComboBox->setEntries({u"PREPAID"_s, u"COLLECT"_s});
        s.DBComboBox->setShowsOnlyEntries(true);
        grade->addWidget(s.DBComboBox, n, 5);
        s.DBETaxa = edit(this, n, "DBETaxa", "Taxa");
        s.DBEReais = edit(this, n, "DBEReais", "Reais");
        s.DBERecDt = edit(this, n, "DBERecDt", "RecDt");
        s.DBERecHr = edit(this, n, "DBERecHr", "RecHr");
        // The list below fills columns 6 to 9 in its own order, so the rate falls inside the first
        // group and the local amount, date and time inside the second.
        int coluna = 6;
        for (ui::DBEdit* e : {s.DBETaxa, s.DBEReais, s.DBERecDt, s.DBERecHr}) {
            e->setReadOnly(true);
            grade->addWidget(e, n, coluna++);
        }
        // The slot number is captured by value, because the connection outlives the loop variable.
        connect(s.DBEtx, &QLineEdit::editingFinished, this, ui::guard([this, n] { CompletaTaxa(n); }));
        connect(s.SB_Tx, &QToolButton::clicked, this, ui::guard([this, n] { EscolheNomeTaxa(n); }));
    }

    GB_AdVal = ui::named(new QGroupBox(u"Ad Valorem"_s, this), "GB_AdVal");
    DBEAdValorem = ui::named(new ui::DBEdit(GB_AdVal), "DBEAdValorem");
    DBEAdValorem->setDataSource(fonte);
    DBEAdValorem->setDataField(u"Adc_AdValoremPorc"_s);
    SB_AdVa = ui::textButton(GB_AdVal, "SB_AdVa", QString(), u"Calcular"_s);
    auto* adval = new QHBoxLayout(GB_AdVal);
    adval->addWidget(DBEAdValorem);
    adval->addWidget(SB_AdVa);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 300, 90);
    auto* box = new QVBoxLayout(this);
    box->addWidget(PanelBotoes);
    box->addLayout(cabecalho);
    box->addLayout(grade, 1);
    box->addWidget(GB_AdVal, 0, Qt::AlignLeft);
    box->addWidget(EditExpImp);
    box->addWidget(StatusBar1);

    const std::pair<QToolButton*, void (TF_Adicional::*)()> cliques[] = {
        {SB_Editar, &TF_Adicional::SB_EditarClick},     {SB_Gravar, &TF_Adicional::SB_GravarClick},
        {SB_Cancela, &TF_Adicional::SB_CancelaClick},   {SB_Cobranca, &TF_Adicional::SB_CobrancaClick},
        {SB_Adianta, &TF_Adicional::SB_AdiantaClick},   {SB_AdiNew, &TF_Adicional::SB_AdiNewClick},
        {SB_BxEspecial, &TF_Adicional::SB_BxEspecialClick}, {SB_PegarCustos, &TF_Adicional::SB_PegarCustosClick},
        {SB_AdVa, &TF_Adicional::SB_AdVaClick},
    };
    // The init-capture copies the member pointer, since C++17 does not let a lambda capture a
    // structured binding by its name.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(DBEAdValorem, &QLineEdit::editingFinished, this, ui::guard([this] {
        if (EhTruck() && !Navegando())
            MostraAdValorem();
    }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });

    // The screen starts in browse mode, where there is nothing to save or cancel; SB_EditarClick
    // enables both buttons.
    SB_Gravar->setEnabled(false);
    SB_Cancela->setEnabled(false);
    registerTexts();
}

// An exception leaving a destructor would end the program, so both closes run inside runGuarded.
TF_Adicional::~TF_Adicional()
{
    // The charges row and the currency list go with the screen, an unsaved
    // change with them.
    ui::runGuarded([] {
        taxas().close();
        session().cad1().qyMoeda.close();
    });
}

// Hiding also disarms the actions: the click handler of each of these buttons returns at once when
// its button is hidden. With Editar out of reach, the screen has no way into edit mode.
void TF_Adicional::SomenteLeitura()
{
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Editar, SB_Gravar, SB_Cancela, SB_Adianta, SB_Cobranca,
                                                      SB_BxEspecial, SB_AdiNew, SB_AdVa, SB_PegarCustos})
        w->hide();
}

// ---------------------------------------------------------------- show

void TF_Adicional::FormShow()
{
    MostraAlteracao();
    FormataCampos();
    MostraModo();
    L_Cliente->setText(textoProcesso("Sv_ClienteFanta"));
    L_Referencia->setText(textoProcesso("Sv_Referencia"));
    session().cad1().AbreMoedasAtivas();
    DataFinaliza = QDate();
    // The kind of process decides which cost sheet gives DataFinaliza: the master's for trucking,
    // the process's own otherwise. Either branch sets the date that BloqueiaTaxasCobradas later
    // tests.
    if (EhTruck())
        PreparaTruck();
    else
        PreparaServico();
    // With this setting on, a name is picked through the slot's button and its text box turns
    // read-only. The step has to follow PreparaServico, which opens the names of slots 1 and 2 for
    // typing and would otherwise undo the lock.
    if (session().constantes().EdTaxaContabil == u"True"_s) {
        const TF_EndNomes nomes;
        const bool truck = EhTruck();
        slot::paraCada([&](int n) {
            // A fixed name of a trucking process is not picked from the classes, so its slot gets
            // no button.
            if (truck && nomes.CB_FixoHo[n])
                return;
            Tx[n].DBENomeTx->setReadOnly(true);
            Tx[n].SB_Tx->show();
        });
    }
    AjustaTextos();
    ContaOutrosConceitos();
    FocaBotoes();
}

void TF_Adicional::MostraAlteracao()
{
    const QString usuario = db::currentText(taxas(), u"Adc_Usuario"_s);
    // A row without a user stamp leaves the panel empty, so text from an earlier state does not
    // linger.
    if (usuario.isEmpty()) {
        StatusPanel[0]->clear();
        return;
    }
    const QDateTime hora = db::currentValue(taxas(), u"Adc_UsuHora"_s).toDateTime();
    StatusPanel[0]->setText(Tr(u"Alteração"_s) + u": "_s + usuario + u" - "_s +
                            text::formatDate(db::currentValue(taxas(), u"Adc_UsuData"_s).toDate()) + u" - "_s +
                            hora.time().toString(u"HH:mm"_s));
}

void TF_Adicional::FormataCampos()
{
    DBEAdValorem->setDisplayFormat(u"###,###,##0.00"_s);
    slot::paraCada([this](int n) {
        const Slot& s = Tx[n];
        s.DBEtx->setDisplayFormat(u"###,###,##0.00"_s);
        s.DBEReais->setDisplayFormat(u"###,###,##0.00"_s);
        // Rates show six decimals where amounts show two; the format governs what is displayed.
        s.DBETaxa->setDisplayFormat(u"###,###,##0.000000"_s);
        s.DBERecDt->setDisplayFormat(u"dd/MM/yyyy"_s);
        s.DBERecHr->setDisplayFormat(u"HH:mm:ss"_s);
    });
}

void TF_Adicional::MostraModo()
{
    StatusPanel[1]->setText(session().serv().ModoAdicional);
}

void TF_Adicional::PreparaTruck()
{
    const int master = db::currentValue(session().truck().qyMaster, u"Mat_Codigo"_s).toInt();
    // A null and the zero date both end as an invalid QDate, which counts as a cost sheet still
    // open.
    DataFinaliza = dataValida(session().connection().scalar(
        u"SELECT Cs_Finaliza from S_CostSheet\nwhere Cs_CodMaster = :ppCod"_s, {{u"ppCod"_s, master}}));
    MostraAdValorem();
}

void TF_Adicional::MostraAdValorem()
{
    const double porc = db::currentFloat(taxas(), u"Adc_AdValoremPorc"_s);
    // The button's caption doubles as the display of the percentage: 2.5 appears with two decimals
    // and a percent sign, and zero or less leaves the caption blank.
    SB_AdVa->setText(porc > 0 ? text::formatFloat(u"##0.00"_s, porc) + u"  %"_s : QString());
}

void TF_Adicional::PreparaServico()
{
    DataFinaliza = dataValida(session().connection().scalar(
        u"SELECT Cs_Finaliza from S_Cost_Serv\nwhere Cs_CodReser = :ppCod"_s, {{u"ppCod"_s, inteiroProcesso("Sv_Codigo")}}));
    // Outside trucking the first two slots have no fixed names, so the read-only state given by
    // the constructor is lifted.
    Tx[1].DBENomeTx->setReadOnly(false);
    Tx[2].DBENomeTx->setReadOnly(false);
    GB_AdVal->hide();
}

void TF_Adicional::AjustaTextos()
{
    if (session().constantes().EdExterior == u"True"_s)
        GB_Pgto->setTitle(Tr(u"Nota Fiscal"_s));
    SB_PegarCustos->setText(Tr(u"Copiar"_s) + u"\r"_s + Tr(u"Custos"_s));
}

void TF_Adicional::ContaOutrosConceitos()
{
    const int qte = session()
                        .connection()
                        .scalar(u"SELECT Count(0) as Qte from S_AdicionalNew\nwhere Adn_CodServ = :ppServ"_s,
                                {{u"ppServ"_s, inteiroProcesso("Sv_Codigo")}})
                        .toInt();
    // With three rows the untranslated caption reads Outros Conceitos (3). SB_AdiNewClick calls
    // this again after its screen closes, so the number follows what was changed there.
    SB_AdiNew->setText(Tr(u"Outros"_s) + u" "_s + Tr(u"Conceitos"_s) + u" ("_s + QString::number(qte) + u")"_s);
}

// ---------------------------------------------------------------- editing

bool TF_Adicional::Navegando()
{
    // A closed query counts as browsing too: it holds no pending change, so there is no reason to
    // stop the user from leaving.
    const db::DsState s = taxas().state();
    return s == db::DsState::Browse || s == db::DsState::Inactive;
}

bool TF_Adicional::EhTruck()
{
    return textoProcesso("Sv_TipoParam") == u"truck"_s;
}

void TF_Adicional::FocaBotoes()
{
    // Taking the focus ends an entry in progress: its text reaches the field.
    PanelBotoes->setFocus();
}

void TF_Adicional::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

bool ConfereFolhaTaxas()
{
    const bool truck = textoProcesso("Sv_TipoParam") == u"truck"_s;
    // The close and the audit of a trucking process are looked up under its master, so the key
    // changes with the kind of process.
    const int codigo = inteiroProcesso(truck ? "Sv_CodMaster" : "Sv_Codigo");
    // The charges' own mapping: the financial close needs 40, the audit 30.
    const QDate fim = truck ? ChecaFinalizacaoMaster(codigo) : ChecaFinalizacaoReserva(codigo);
    // A closing date alone does not refuse the change; a user with right 40 goes on. The right is
    // asked for only when there is a date to override.
    if (fim.isValid() && !TemNivel(u"40"_s))
        return false;
    // The audit is judged separately from the close, so a sheet that is both closed and audited
    // takes rights 40 and 30 together.
    const QDate auditoria = truck ? ChecaAuditoriaMaster(codigo) : ChecaAuditoriaReserva(codigo);
    return !auditoria.isValid() || TemNivel(u"30"_s);
}

bool TF_Adicional::ConfereTravas()
{
    if (!ConfereFolhaTaxas())
        return false;
    const int ctrc = session()
                         .connection()
                         .scalar(u"SELECT Tchn_CTRC_Nr from S_TruckConheHouNac\nwhere Tchn_CodHouse = :pp1"_s,
                                 {{u"pp1"_s, inteiroProcesso("Sv_Codigo")}})
                         .toInt();
    // A null number converts to 0 and counts as not issued.
    if (ctrc > 0) {
        // The notice comes before the test of the right, so a user with right 28 also learns that
        // the document has been issued.
        Informa(u"C.T.R.C. "_s + Tr(u"Emitida"_s));
        if (!TemNivel(u"28"_s)) {
            FocaBotoes();
            return false;
        }
    }
    return true;
}

void TF_Adicional::SB_EditarClick()
{
    if (SB_Editar->isHidden())
        return;
    FocaBotoes();
    if (!ConfereTravas())
        return;
    if (EhTruck())
        BloqueiaNomesFixos();
    BloqueiaTaxasCobradas();
    BloqueiaTaxasRecebidas();
    // The locks above touch only widgets and can go first, but PreencheNomesFixos writes into the
    // row, which has to be in edit mode by then.
    taxas().edit();
    if (EhTruck())
        PreencheNomesFixos();
    MostraModo();
    SB_Cancela->setEnabled(true);
    SB_Gravar->setEnabled(true);
    SB_Editar->setEnabled(false);
}

void TF_Adicional::TravaSlot(int n)
{
    const Slot& s = Tx[n];
    // The class pick too: a locked slot's name changes no more than its value.
    for (QWidget* w :
         std::initializer_list<QWidget*>{s.DBENomeTx, s.DBEtx, s.DBLookupComboBox, s.DBComboBox, s.SB_Tx})
        w->setEnabled(false);
}

void TF_Adicional::BloqueiaNomesFixos()
{
    const TF_EndNomes nomes;
    slot::paraCada([&](int n) {
        // Read-only and not disabled: the value, currency and payment of a slot with a fixed name
        // can still be changed.
        if (nomes.CB_FixoHo[n])
            Tx[n].DBENomeTx->setReadOnly(true);
    });
}

void TF_Adicional::BloqueiaTaxasCobradas()
{
    const slot::Marcas cobrados = slot::cobrados(session().connection(), inteiroProcesso("Sv_Codigo"));
    slot::paraCada([&](int n) {
        // A valid DataFinaliza locks the whole row, billed or not; without it only the billed
        // slots are disabled.
        if (cobrados[size_t(n)] || DataFinaliza.isValid())
            TravaSlot(n);
    });
}

void TF_Adicional::BloqueiaTaxasRecebidas()
{
    // Billing is decided above; here only what a receipt or a write-off left.
    const slot::Marcas nenhum{};
    slot::paraCada([&](int n) {
        if (slot::travado(slot::estado(taxas(), n, nenhum)))
            TravaSlot(n);
    });
}

void TF_Adicional::PreencheNomesFixos()
{
    const TF_EndNomes nomes;
    slot::paraCada([&](int n) {
        // Only an empty name is filled, so a name already stored outlives a change in the
        // installation's list. If the slot still has no value at the save, LimpaTaxasSemValor
        // takes the name out again.
        if (nomes.CB_FixoHo[n] && campoSlot(n, "Nome").asString().isEmpty())
            campoSlot(n, "Nome").setAsString(nomes.EdTxHo[n]);
    });
}

void TF_Adicional::CompletaTaxa(int n)
{
    // Runs when the amount box is left. A slot with no amount gets no defaults and stays blank.
    if (Navegando() || semValor(n))
        return;
    // When the list gives no local currency (0), an empty field stays empty and ConfereTaxas then
    // stops the save.
    if (campoSlot(n, "Md").asInteger() <= 0) {
        // The local currency, found in the list of active currencies.
        if (const int local = moeda::localNaLista(session().cad1().qyMoeda))
            campoSlot(n, "Md").setAsInteger(local);
    }
    if (campoSlot(n, "Pgto").asString().isEmpty())
        campoSlot(n, "Pgto").setAsString(u"PREPAID"_s);
}

void TF_Adicional::EscolheNomeTaxa(int n)
{
    if (Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        FocaBotoes();
        return;
    }
    // The fields themselves are passed on, so one pick writes name and class code together into
    // the row under edit.
    EscolheClasseTaxa(campoSlot(n, "Nome"), campoSlot(n, "CodClasse"));
}

QString SiglaMoeda(int moeda)
{
    if (moeda <= 0)
        return QString();
    return session()
        .connection()
        .scalar(u"SELECT Mo_Sigla from A_Moeda\nwhere Mo_Codigo = :ppMo"_s, {{u"ppMo"_s, moeda}})
        .toString();
}

ui::DBEdit* EditSlotTaxa(QWidget* pai, int n, const char* nome, const char* campo)
{
    auto* e = new ui::DBEdit(pai);
    // Name and number are joined: DBEtx for slot 3 becomes DBEtx3.
    e->setObjectName(QLatin1String(nome) + QString::number(n));
    e->setDataSource(&session().serv().DS_Adicional);
    e->setDataField(slot::coluna(u"Adc"_s, n, QLatin1String(campo)));
    return e;
}

void EscolheClasseTaxa(db::Field nome, db::Field codigo)
{
    {
        // The inner block destroys the form before the choice is read; the choice outlives it
        // because it is kept in the session.
        TF_FuncaoRotina rotina(nullptr);
        rotina.EscolheConceito(u"TRUCK"_s, u"House"_s);
    }
    const FuncaoRotinaVars& escolha = session().rotina;
    // An empty name means that nothing was chosen, and both fields keep what they had.
    if (escolha.ConceitoNome.isEmpty())
        return;
    nome.setAsString(escolha.ConceitoNome);
    codigo.setAsInteger(escolha.ConceitoCodigo);
}

// ---------------------------------------------------------------- saving

void TF_Adicional::SB_GravarClick()
{
    if (SB_Gravar->isHidden())
        return;
    // Brings text still being typed into the row before the checks below read it.
    FocaBotoes();
    db::Query& q = taxas();
    if (q.state() == db::DsState::Edit) {
        TF_FuncaoRotina rotina(this);
        // A true answer stops the save here, before a slot is emptied or the row is stamped.
        if (rotina.ConfereEdicaoAdicional(q.fieldByName(u"Adc_Codigo"_s).asInteger()))
            return;
    }
    // Leftovers of a slot without value, such as a name typed and then given up, are removed so
    // that they are not posted.
    LimpaTaxasSemValor();
    if (!ConfereTaxas())
        return;
    CarimbaRegistro(q, u"Adc"_s);
    try {
        q.post();
    } catch (...) {
        // A refused post drops the pending change: the buttons follow.
        if (Navegando())
            FimEdicao();
        throw;
    }
    // Reached only after a successful post, since a failed one is thrown on above; the integration
    // therefore does not hear of a refused change.
    EnviaIntegracao(u"house"_s);
    FimEdicao();
}

void TF_Adicional::LimpaTaxasSemValor()
{
    slot::paraCada([](int n) {
        if (!semValor(n))
            return;
        // The amount is in the list as well, so a typed 0 ends as a cleared field.
        for (const char* campo : {"Nome", "Md", "Pgto", "VlrOri", "Taxa"})
            campoSlot(n, campo).clear();
    });
}

bool TF_Adicional::ConfereTaxas()
{
    // A plain loop instead of slot::paraCada, because the first slot that fails must end the
    // method; a return inside the lambda would only leave that one slot.
    for (int n = 1; n <= Slots; ++n) {
        if (semValor(n))
            continue;
        if (campoSlot(n, "Nome").asString().isEmpty()) {
            Informa(Tr(u"Necessário Nome"_s) + u" "_s + Tr(u"para"_s) + u" "_s + Tr(u"Taxa"_s) + u" "_s +
                    QString::number(n));
            Tx[n].DBENomeTx->setFocus();
            return false;
        }
        // The name is known to be filled by now, so the message can use it in place of the number.
        // An amount of 50 without a currency is refused here, while a slot with 0 was passed over
        // above.
        if (campoSlot(n, "Md").asInteger() == 0 || campoSlot(n, "Pgto").asString().isEmpty()) {
            Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Moeda"_s) + u"/Pgto "_s + Tr(u"para"_s) + u" "_s + u" "_s +
                    Tx[n].DBENomeTx->text());
            return false;
        }
    }
    return true;
}

void TF_Adicional::SB_CancelaClick()
{
    if (SB_Cancela->isHidden())
        return;
    // A query that has already left edit mode has nothing to cancel, but the buttons are reset in
    // either case.
    if (!Navegando())
        taxas().cancel();
    FimEdicao();
}

void TF_Adicional::FimEdicao()
{
    MostraModo();
    SB_Cancela->setEnabled(false);
    SB_Gravar->setEnabled(false);
    SB_Editar->setEnabled(true);
    // The stamp is taken from the row as it now stands: the new one after a save, the former one
    // after a cancel.
    MostraAlteracao();
}

bool TF_Adicional::FormCloseQuery()
{
    if (Navegando())
        return true;
    // A false answer keeps the screen open; otherwise the buttons return to their browse state
    // before it closes.
    if (!registro::confirmaSaida(taxas(), MD, false))
        return false;
    FimEdicao();
    return true;
}

// ---------------------------------------------------------------- other screens

bool TF_Adicional::ConfereNavegando()
{
    // The counterpart of ConfereEditando. The actions behind it work from the stored row, so a
    // pending change has to be saved or cancelled first.
    if (Navegando())
        return true;
    Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
    return false;
}

void TF_Adicional::SB_CobrancaClick()
{
    if (SB_Cobranca->isHidden() || !ConfereNavegando())
        return;
    db::Query& cobra = session().serv().qyCobra;
    // The outer joins keep a billing row in the result even when it has no matching invoice or
    // currency.
    reabre(cobra,
           {u"SELECT * from S_Cobranca"_s, u"LEFT OUTER JOIN NFGeral ON Cob_Codigo = NF_CodServico"_s,
            u"LEFT OUTER JOIN A_Moeda ON Cob_TotalMD = Mo_Codigo"_s, u"where Cob_CodServico = :pp1"_s},
           inteiroProcesso("Sv_Codigo"));
    // Declared before the form and therefore destroyed after it: the query closes once the screen
    // that uses it is gone.
    const db::CloseOnExit fecha(cobra);
    TF_Cobranca f(this);
    f.EditExpImp->setText(EditExpImp->text());
    ui::showModal(f);
    FormataCampos();
}

void TF_Adicional::SB_AdiantaClick()
{
    if (SB_Adianta->isHidden() || !ConfereNavegando())
        return;
    AbreAdiantamentosProcesso(*this);
}

void AbreAdiantamentosProcesso(QWidget& owner)
{
    AbreAdiantamentos(&owner, inteiroProcesso("Sv_Codigo"), textoProcesso("Sv_Referencia"),
                      textoProcesso("Sv_ClienteFanta"));
}

void TF_Adicional::SB_AdiNewClick()
{
    if (SB_AdiNew->isHidden() || !ConfereNavegando())
        return;
    {
        TF_Adicional_New f(this);
        f.setWindowTitle(windowTitle() + u" - "_s + Tr(u"Outros"_s) + u" "_s + Tr(u"Conceitos"_s));
        ui::showModal(f);
    }
    // The inner block has already destroyed the form, so the count is taken after its work is
    // over.
    ContaOutrosConceitos();
}

// ---------------------------------------------------------------- special write-off

namespace {

baixa::Slots leSlots()
{
    baixa::Slots s{};
    slot::paraCada([&](int n) {
        // The values are positional and must follow the member order of baixa::Slot. Date and time
        // are reduced to whether they are present, which is what the write-off and its
        // cancellation test.
        s[n] = {campoSlot(n, "VlrOri").asFloat(), campoSlot(n, "Md").asInteger(), campoSlot(n, "Taxa").asFloat(),
                campoSlot(n, "Reais").asFloat(),  !campoSlot(n, "RecDt").isNull(), !campoSlot(n, "RecHr").isNull()};
    });
    return s;
}

QString colunaSlot(int n, const char* campo)
{
    return slot::coluna(u"Adc"_s, n, QLatin1String(campo));
}

// Slot n still unsettled as read: no local amount, and a date and a time
// only where it had them.
QString comoLido(int n, const baixa::Slot& s)
{
    // COALESCE makes a null amount count as zero; comparing null directly would give unknown and
    // refuse the mark.
    QString sql = u"COALESCE("_s + colunaSlot(n, "Reais") + u", 0) = 0"_s;
    if (!s.data)
        sql += u" AND "_s + db::dateEmptySql(colunaSlot(n, "RecDt"), u"ppVazia"_s);
    // A slot read with a date but no time skips the date test and is checked on amount and time
    // alone.
    if (!s.hora)
        sql += u" AND "_s + colunaSlot(n, "RecHr") + u" IS NULL"_s;
    return sql;
}

// The write-off's mark on the charges row, stamped; the screen's copy then
// shows the row as stored, also when the mark is refused.
void GravaMarcaTaxas(const QStringList& sets, const QStringList& ainda, const db::ParamList& params)
{
    const int codigo = taxas().fieldByName(u"Adc_Codigo"_s).asInteger();
    // The caller's list stays as it was; the copy receives the row's key for the WHERE clause.
    db::ParamList todos = params;
    todos.push_back({u"ppCod"_s, codigo});
    try {
        GravaMarca(session().connection(), {u"S_Adicional"_s, sets.join(u", "_s),
                                            u"Adc_Codigo = :ppCod AND "_s + ainda.join(u" AND "_s), todos, 1, {}});
    } catch (const db::MarkRefused&) {
        recibo::TomaLinhaGravada(taxas(), u"S_Adicional"_s, u"Adc_Codigo"_s, codigo);
        throw;
    }
    recibo::TomaLinhaGravada(taxas(), u"S_Adicional"_s, u"Adc_Codigo"_s, codigo);
}

} // namespace

void TF_Adicional::SB_BxEspecialClick()
{
    if (SB_BxEspecial->isHidden() || !ConfereNavegando())
        return;
    if (!TemNivel(u"31"_s)) {
        FocaBotoes();
        return;
    }
    // It posts the row itself: another user's save in between refuses it.
    {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoAdicional(taxas().fieldByName(u"Adc_Codigo"_s).asInteger()))
            return;
    }
    BaixaEspecial();
}

void TF_Adicional::BaixaEspecial()
{
    const QString confirma = u"   "_s + Tr(u"Confirma ?"_s);
    // One button serves both directions: the current slots decide whether it offers the write-off
    // or its cancellation.
    if (!TemBaixaEspecial()) {
        if (MD.execute(Tr(u"Baixa Especial"_s) + confirma, ui::mkWarning, PegaIdioma(), ui::Buttons::YesNo) == ui::mrYes)
            AplicaBaixaEspecial();
    } else if (MD.execute(Tr(u"Cancelamento"_s) + u" "_s + Tr(u"Baixa Especial"_s) + confirma, ui::mkConfirmation,
                          PegaIdioma(), ui::Buttons::YesNo)
               == ui::mrYes)
        CancelaBaixaEspecial();
    // Shows the stamp left by a write; after a No the same text simply appears again.
    MostraAlteracao();
}

bool TF_Adicional::TemBaixaEspecial()
{
    return baixa::TemBaixaEspecial(leSlots());
}

std::optional<double> TF_Adicional::PegaTaxaBaixa(int moeda, const QString& sigla)
{
    TF_CustoTxPgto d(this);
    d.DateEdit1->setValue(session().constantes().HojeServidor);
    d.Edit1->setText(u"0"_s);
    // The symbol is looked up in the database only when the caller has no text for it.
    d.Label3->setText(Tr(u"Taxa"_s) + u"  "_s + (sigla.isEmpty() ? SiglaMoeda(moeda) : sigla));
    ui::showModal(d);
    double taxa = 0;
    // A rate needs both the dialog's OK and a text that LeTaxaDigitada accepts. Anything else
    // returns nullopt, which keeps a rate given up distinct from a rate of 0.
    if (d.EditParam->text() != u"OK"_s || !LeTaxaDigitada(d.Edit1->text(), &taxa))
        return std::nullopt;
    return taxa;
}

bool TF_Adicional::AplicaBaixaEspecial()
{
    const int local = moeda::marcadas(session().connection()).local;
    // Comes before the plan because HojeServidor is used twice below, as the date offered in the
    // rate dialog and as the date of the write-off.
    PegaDataServidor();
    // Every rate is asked before the row changes, so a rate given up leaves it as it was.
    const std::optional<baixa::Plano> plano = baixa::Planeja(leSlots(), local, [this](int n) {
        return PegaTaxaBaixa(campoSlot(n, "Md").asInteger(), Tx[n].DBLookupComboBox->currentText());
    });
    if (!plano)
        return false;
    // One mark for every slot settled, written only while each is as read:
    // a receipt or a write-off another workstation made meanwhile refuses
    // all of it.
    const QDate hoje = session().constantes().HojeServidor;
    // Nothing between the plan and this line rereads the query, so the conditions rest on the same
    // values the plan was made from.
    const baixa::Slots lidos = leSlots();
    QStringList sets, ainda;
    db::ParamList params{{u"ppHoje"_s, hoje}, {u"ppVazia"_s, db::emptyDate()}};
    slot::paraCada([&](int n) {
        const std::optional<baixa::Baixa>& b = (*plano)[n];
        // The plan has nothing for this slot, so it adds neither an assignment nor a condition.
        if (!b)
            return;
        const QString k = QString::number(n);
        // A date without a time is how CancelaBaixaEspecial recognises a write-off made by hand;
        // storing a time as well would hide the slot from the cancellation.
        sets << colunaSlot(n, "RecDt") + u" = :ppHoje"_s << colunaSlot(n, "RecHr") + u" = NULL"_s;
        // Without a rate above zero the rate column is set to null and the local amount is left
        // alone.
        if (b->taxa > 0) {
            // The slot number in the parameter names keeps the slots apart within one statement:
            // slot 3 uses ppTaxa3 and ppReais3.
            sets << colunaSlot(n, "Taxa") + u" = :ppTaxa"_s + k << colunaSlot(n, "Reais") + u" = :ppReais"_s + k;
            params.push_back({u"ppTaxa"_s + k, b->taxa});
            params.push_back({u"ppReais"_s + k, b->reais});
        } else
            sets << colunaSlot(n, "Taxa") + u" = NULL"_s;
        ainda << comoLido(n, lidos[n]);
    });
    // With no slot to settle there would be no assignment for the statement, so nothing is written
    // and the result is still true.
    if (!sets.isEmpty())
        GravaMarcaTaxas(sets, ainda, params);
    return true;
}

void TF_Adicional::CancelaBaixaEspecial()
{
    // Only slots still written off by hand (a date without time), as read.
    const baixa::Slots lidos = leSlots();
    QStringList sets, ainda;
    db::ParamList params{{u"ppVazia"_s, db::emptyDate()}};
    slot::paraCada([&](int n) {
        // Passes over a slot without a date, which is not settled, and one with a time, which was
        // not written off by hand.
        if (!lidos[n].data || lidos[n].hora)
            return;
        // The local amount goes together with the date; if it stayed, comoLido would refuse a
        // later write-off of the same slot.
        for (const char* campo : {"Reais", "Taxa", "RecDt", "RecHr"})
            sets << colunaSlot(n, campo) + u" = NULL"_s;
        // Repeats the test above on the server, so a slot given a time or freed by someone else
        // since the read refuses the whole cancellation.
        ainda << u"NOT "_s + db::dateEmptySql(colunaSlot(n, "RecDt"), u"ppVazia"_s) + u" AND "_s
                     + colunaSlot(n, "RecHr") + u" IS NULL"_s;
    });
    if (!sets.isEmpty())
        GravaMarcaTaxas(sets, ainda, params);
}

// ---------------------------------------------------------------- cost copy

bool TF_Adicional::ConfereEditando()
{
    // The focus moves before the mode is tested, so an amount or percentage still being typed
    // reaches the row that the cost copy or the calculation then reads.
    FocaBotoes();
    if (!Navegando())
        return true;
    Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
    return false;
}

void TF_Adicional::SB_PegarCustosClick()
{
    if (SB_PegarCustos->isHidden() || !ConfereEditando())
        return;
    const QString tipo = textoProcesso("Sv_TipoParam");
    // The copy is open to these two kinds of process; a trucking process gets the notice and
    // nothing changes.
    if (tipo != u"serv"_s && tipo != u"desp"_s) {
        Informa(Tr(u"Somente"_s) + u" Serviço / Despacho"_s);
        return;
    }
    db::Query& custo = session().serv().qyCusto;
    reabre(custo, {u"SELECT * from S_Custo"_s, u"where Cus_CodServ = :pp1"_s}, inteiroProcesso("Sv_Codigo"));
    const db::CloseOnExit fecha(custo);
    // A process without a cost row has nothing to copy and ends without a message.
    if (db::currentValue(custo, u"Cus_Codigo"_s).toInt() <= 0)
        return;
    slot::paraCada([&](int n) {
        // Only gaps are filled, slot by slot. A cost of 80 in slot 1 goes into an empty charge
        // slot 1, while a charge slot 2 that already holds 50 keeps it whatever the cost says.
        if (!semValor(n) || custo.fieldByName(slot::coluna(u"Cus"_s, n, u"VlrOri"_s)).asFloat() == 0)
            return;
        // The values land in the row under edit and reach the table only when the user saves;
        // Cancelar drops them.
        for (const char* campo : {"Nome", "CodClasse", "VlrOri", "Md", "Pgto"})
            campoSlot(n, campo).setValue(custo.fieldByName(slot::coluna(u"Cus"_s, n, QLatin1String(campo))).value());
    });
}

// ---------------------------------------------------------------- ad valorem

void TF_Adicional::SB_AdVaClick()
{
    if (SB_AdVa->isHidden() || !ConfereEditando())
        return;
    // A query of its own, so that reading the items does not move a shared one.
    db::Query itens(&session().connection());
    itens.SQL = QStringList{u"SELECT Itt_ValorCiF, Itt_MoedaCIF from S_TruckItens"_s, u"where Itt_CodHouse = :pp1"_s};
    itens.paramByName(u"pp1"_s).setAsInteger(inteiroProcesso("Sv_Codigo"));
    itens.open();
    std::vector<advalorem::Item> lidos;
    for (itens.first(); !itens.eof(); itens.next())
        lidos.push_back({itens.fieldByName(u"Itt_ValorCiF"_s).asFloat(), itens.fieldByName(u"Itt_MoedaCIF"_s).asInteger()});
    // The percentage comes from the row under edit, so one just typed counts although it is not
    // yet saved.
    const advalorem::Resultado r =
        advalorem::Calcula(lidos, taxas().fieldByName(u"Adc_AdValoremPorc"_s).asFloat());
    // Each failure returns before slot 2 is touched, so its former amount and currency remain.
    switch (r.falha) {
    case advalorem::Falha::MoedasDiferentes: Informa(Tr(u"Moedas diferentes."_s)); return;
    case advalorem::Falha::SemPorcentagem: Informa(Tr(u"Necessário"_s) + u" % Ad Valorem"_s); return;
    case advalorem::Falha::SemCIF: Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Valor"_s) + u" CIF"_s); return;
    case advalorem::Falha::Nenhuma: break;
    }
    // The question is asked only when slot 2 already holds an amount; an empty slot is filled
    // straight away.
    if (!semValor(2)
        && MD.execute(u"Ad Valorem - "_s + Tr(u"Deseja alterar ?"_s), ui::mkConfirmation, PegaIdioma(),
                      ui::Buttons::YesNo)
               != ui::mrYes)
        return;
    // The result has its fixed place in slot 2 and waits there for the save. Payment is not set
    // here, so ConfereTaxas asks for it at the save if it is empty.
    campoSlot(2, "VlrOri").setAsFloat(r.valor);
    campoSlot(2, "Md").setAsInteger(r.moeda);
}

void AbreTaxasHouseApagada(QWidget& owner, int codigo)
{
    TDM_Serv& serv = session().serv();
    db::Query& s = serv.qyServ;
    // No other screen may find the process or charges query on the deleted copy.
    const db::CloseOnExit fechaProcesso(s);
    // Both closers are in place before the queries open, so a failure while opening still closes
    // them, and they act after the form declared below has gone.
    const db::CloseOnExit fechaTaxas(serv.qyAdicional);
    // The process row comes from the table of deleted ones, while its charges are still read from
    // S_Adicional; the screen then works on the same two shared queries as usual.
    reabre(s, {u"SELECT * from S_ServicoDel"_s, u"where Sv_Codigo = :pp1"_s}, codigo);
    reabre(serv.qyAdicional, {u"SELECT * from S_Adicional"_s, u"where Adc_CodServ = :pp1"_s}, codigo);
    TF_Adicional f(&owner);
    f.setWindowTitle(owner.windowTitle() + u" - "_s + Tr(u"Taxas"_s) + u" "_s + Tr(u"Adicionais"_s));
    // Done before the show, because FormShow brings none of these buttons back.
    f.SomenteLeitura();
    ui::showModal(f);
}
