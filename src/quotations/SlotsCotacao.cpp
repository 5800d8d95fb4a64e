/*
 * Runs an edit screen over one row that its opener has already positioned and whose columns repeat
 * for numbered slots. The constructor lays out the controls from a ConfigSlots and binds each to a
 * column composed from prefix, slot number and field; FormShow then adapts them to the session's
 * settings. The query's own state serves as the edit flag, and buttons and mode text are refreshed
 * after each change of it. SB_EditarClick starts an edit, which ends in SB_GravarClick, where the
 * derived screen's checks come before any clearing or posting, or in SB_CancelarClick.
 */
#include "quotations/SlotsCotacao.h"

#include "calendar/U_Periodo.h"
#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "data/U_DM_Truck.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cotacao {

// The ConfigSlots is copied, but its const char* texts, data source and mode text remain pointers.
// What titulo, fonte and modo point to has to outlive the screen, because FormShow, Linha and
// MostraModo read them later.
TelaSlotsCotacao::TelaSlotsCotacao(QWidget* owner, const ConfigSlots& config)
    : ui::Form(owner, config.objeto, u"Cotação - "_s + QString::fromUtf8(config.titulo)), config_(config)
{
    SB_Editar = ui::textButton(this, "SB_Editar", u"Editar"_s, u"Alterar Taxas"_s);
    SB_Gravar = ui::textButton(this, "SB_Gravar", u"Gravar"_s, u"Confirmar Alteração"_s);
    BotaoCancela = ui::textButton(this, config.nomeCancela, u"Cancelar"_s, u"Cancela Alteração"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* topo = new QHBoxLayout;
    for (QWidget* w : {SB_Editar, SB_Gravar, BotaoCancela, SB_Calendario, SB_Calculadora})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(SB_Fechar);

    GB_Nomes = ui::named(new QGroupBox(QString::fromUtf8(config.grupo), this), "GB_Nomes");
    auto* grade = new QGridLayout(GB_Nomes);
    QStringList titulos{QString(), QString::fromUtf8(config.colunaValor), QString::fromUtf8(config.colunaMoeda),
                        u"Pagamento"_s};
    if (config.fornecedor)
        titulos << u"Fornecedor"_s;
    // Caption 4, the supplier's, spans grid columns 4 and 5, because each slot row puts the pick
    // button in 4 and the supplier's name in 5. The other captions take one column each.
    for (int c = 0; c < titulos.size(); ++c)
        grade->addWidget(new QLabel(titulos[c], GB_Nomes), 0, c == 4 ? 4 : c, 1, c == 4 ? 2 : 1);
    // Object name and column both carry the slot number: with prefix "Ctc", n = 3 and field
    // "Valor", the edit is called DBEValor3 and bound to Ctc_Tx3Valor.
    auto edit = [&](int n, const char* nome, const QString& campo) {
        auto* e = new ui::DBEdit(GB_Nomes);
        e->setObjectName(QLatin1String(nome) + QString::number(n));
        e->setDataSource(config.fonte);
        e->setDataField(Coluna(n, campo));
        return e;
    };
    // Counting from 1 lets n serve as array index, column number and grid row alike; grid row 0
    // already holds the captions.
    for (int n = 1; n <= Slots; ++n) {
        SlotCotacao& s = Tx[n];
        const QString numero = QString::number(n);
        s.SB_Classe = ui::textButton(GB_Nomes, config.nomeClasse, numero, u"Classe"_s);
        s.SB_Classe->setObjectName(QLatin1String(config.nomeClasse) + numero);
        s.SB_Classe->hide();
        s.DBEditNomeTx = edit(n, "DBEditNomeTx", u"Nome"_s);
        s.DBEditNomeTx->setCharCase(ui::DBEdit::Upper);
        CaixaNome[n] = new QHBoxLayout;
        CaixaNome[n]->addWidget(s.SB_Classe);
        CaixaNome[n]->addWidget(s.DBEditNomeTx, 1);
        grade->addLayout(CaixaNome[n], n, 0);
        s.DBEValor = edit(n, "DBEValor", u"Valor"_s);
        grade->addWidget(s.DBEValor, n, 1);
        s.DBMoeda = new ui::DBLookupCombo(GB_Nomes);
        s.DBMoeda->setObjectName(u"DBMoeda"_s + numero);
        s.DBMoeda->setDataSource(config.fonte);
        s.DBMoeda->setDataField(Coluna(n, u"Moeda"_s));
        s.DBMoeda->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
        grade->addWidget(s.DBMoeda, n, 2);
        s.DBComboBox = new ui::DBComboBox(GB_Nomes);
        s.DBComboBox->setObjectName(u"DBComboBox"_s + numero);
        s.DBComboBox->setDataSource(config.fonte);
        s.DBComboBox->setDataField(Coluna(n, u"Pgto"_s));
        s.DBComboBox->setEntries({u"PREPAID"_s, u"COLLECT"_s});
        grade->addWidget(s.DBComboBox, n, 3);
        if (config.fornecedor) {
            s.SB_Fornecedor = ui::textButton(GB_Nomes, "SB_Tx", u"..."_s, u"Fornecedor"_s);
            s.SB_Fornecedor->setObjectName(u"SB_Tx"_s + numero);
            grade->addWidget(s.SB_Fornecedor, n, 4);
            s.DBEditForNome = edit(n, "DBEditForNome", u"ForNome"_s);
            s.DBEditForNome->setReadOnly(true);
            grade->addWidget(s.DBEditForNome, n, 5);
        }
        // n is captured by value, so each button keeps its own slot number after the loop has
        // moved on.
        connect(s.SB_Classe, &QToolButton::clicked, this, ui::guard([this, n] { PegaClasseSlot(n); }));
    }
    grade->setColumnStretch(0, 2);
    if (config.fornecedor)
        grade->setColumnStretch(5, 2);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 200, 90);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(GB_Nomes, 1);
    box->addWidget(StatusBar1);

    connect(SB_Editar, &QToolButton::clicked, this, ui::guard([this] { SB_EditarClick(); }));
    connect(SB_Gravar, &QToolButton::clicked, this, ui::guard([this] { SB_GravarClick(); }));
    connect(BotaoCancela, &QToolButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    // A provisional state: FormShow sets the buttons again from the row as it finds it.
    Botoes(false);
}

TelaSlotsCotacao::~TelaSlotsCotacao()
{
    // An edit still open is dropped with the query.
    ui::runGuarded([this] {
        // An exception that escapes a destructor ends the program, hence the runGuarded around
        // both closes.
        Linha().close();
        session().cad1().qyMoeda.close();
    });
}

// Looks the query up through the data source on each call and dereferences it unchecked, so the
// source must have its dataset assigned before the screen is used.
db::Query& TelaSlotsCotacao::Linha() const
{
    return *config_.fonte->dataSet();
}

// The range of n is not checked: 12 with prefix "Ctt" and "Moeda" gives Ctt_Tx12Moeda, while a
// number outside 1..14 names a column the slots do not use.
QString TelaSlotsCotacao::Coluna(int n, const QString& campo) const
{
    return config_.prefixo + u"_Tx"_s + QString::number(n) + campo;
}

db::Field TelaSlotsCotacao::CampoSlot(int n, const char* campo) const
{
    return Linha().fieldByName(Coluna(n, QLatin1String(campo)));
}

// Anything other than Edit counts as browsing, a closed query included. Code that needs an open
// row has to test active() as well, as SB_EditarClick does.
bool TelaSlotsCotacao::Navegando() const
{
    return Linha().state() != db::DsState::Edit;
}

// NULL reads 0: a number column without a value counts as zero.
bool TelaSlotsCotacao::SemValor(int n) const
{
    return CampoSlot(n, "Valor").asFloat() == 0;
}

void TelaSlotsCotacao::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// The text is read through the pointer at the moment of the call, so the call has to come after
// the state change it is meant to show.
void TelaSlotsCotacao::MostraModo()
{
    StatusPanel[1]->setText(*config_.modo);
}

void TelaSlotsCotacao::Botoes(bool editando)
{
    SB_Editar->setEnabled(!editando);
    SB_Gravar->setEnabled(editando);
    BotaoCancela->setEnabled(editando);
}

void TelaSlotsCotacao::FormShow()
{
    setWindowTitle(Tr(u"Cotação"_s) + u" - "_s + Tr(QString::fromUtf8(config_.titulo)));
    for (int n = 1; n <= Slots; ++n)
        Tx[n].DBEValor->setDisplayFormat(u"###,###,##0.00"_s);
    session().cad1().AbreMoedasAtivas();
    // Free slots are named through the charge classes only.
    if (session().constantes().EdTaxaContabil == u"True"_s)
        for (int n = 1; n <= Slots; ++n) {
            // Fixed slots keep their plain name edit and get no class button, since SB_EditarClick
            // names them from the installation.
            if (Fixo(n))
                continue;
            Tx[n].DBEditNomeTx->setReadOnly(true);
            Tx[n].DBEditNomeTx->setFixedWidth(config_.larguraNomeContabil);
            Tx[n].SB_Classe->show();
        }
    Botoes(!Navegando() && Linha().active());
    MostraModo();
}

// Does nothing without an open row or when the row is already in edit. The names are written after
// q.edit(), because a field can be changed only while its row is being edited.
void TelaSlotsCotacao::SB_EditarClick()
{
    db::Query& q = Linha();
    if (!q.active() || !Navegando())
        return;
    q.edit();
    for (int n = 1; n <= Slots; ++n) {
        if (!Fixo(n))
            continue;
        // A name already stored is kept even if the installation now uses another. Slots without
        // an amount are named too, and LimpaSlotsVazios takes those names out again on saving.
        if (CampoSlot(n, "Nome").asString().isEmpty())
            CampoSlot(n, "Nome").setAsString(NomeInstalacao(n));
        Tx[n].DBEditNomeTx->setReadOnly(true);
    }
    Botoes(true);
    MostraModo();
}

void TelaSlotsCotacao::PegaClasseSlot(int n)
{
    if (Navegando()) {
        Informa(MensagemVisualizar());
        SB_Editar->setFocus();
        return;
    }
    {
        // The dialog leaves its choice in session().rotina, so it can be destroyed at the end of
        // this block before the choice is read.
        TF_FuncaoRotina rotina(this);
        rotina.EscolheConceito(u"TRUCK"_s, config_.lado);
    }
    const FuncaoRotinaVars& escolha = session().rotina;
    // An empty ConceitoNome means that nothing was chosen, and the slot keeps its name and class.
    if (escolha.ConceitoNome.isEmpty())
        return;
    // Name and class code are written as a pair, so the text shown in the slot matches the class
    // stored with it.
    CampoSlot(n, "Nome").setAsString(escolha.ConceitoNome);
    CampoSlot(n, "Classe").setAsInteger(escolha.ConceitoCodigo);
}

// A typed 0 counts as empty just like NULL, so on saving it becomes NULL and takes the slot's
// name, currency and side with it.
void TelaSlotsCotacao::LimpaSlotsVazios()
{
    // The supplier and the class stay with an emptied slot.
    for (int n = 1; n <= Slots; ++n)
        if (SemValor(n))
            for (const char* campo : {"Nome", "Moeda", "Pgto", "Valor"})
                CampoSlot(n, campo).clear();
}

void TelaSlotsCotacao::SB_GravarClick()
{
    db::Query& q = Linha();
    // Takes the focus out of the box being typed in before the checks below read the row.
    SB_Gravar->setFocus();
    if (Navegando())
        return;
    // The checks pass over the empty slots, so those are cleared only once
    // the save goes ahead: a refused save leaves the row in edit as the user
    // left it, the fixed names of its empty slots included.
    if (!ConfereSlots())
        return;
    LimpaSlotsVazios();
    // The stamp, the history and the row are one unit: a post the server
    // refuses (the row saved meanwhile by another workstation included)
    // leaves no history row behind.
    try {
        db::Transaction unidade(session().connection());
        CarimbaRegistro(q, config_.prefixo);
        // The history is filed under the quotation's Cot_Codigo, not under the slot row's own key;
        // chaveHistorico tells cost changes from charge changes.
        history::GravaAlteracaoMaster(*this,
                                      QString::number(db::currentValue(session().truck().qyCotaTru,
                                                                       u"Cot_Codigo"_s)
                                                          .toInt()),
                                      config_.chaveHistorico);
        q.post();
        unidade.commit();
    } catch (...) {
        // A refused post drops the pending change: the buttons follow the
        // row back to browsing.
        Botoes(!Navegando());
        MostraModo();
        throw;
    }
    StatusPanel[0]->clear();
    Botoes(false);
    MostraModo();
}

// May be called while browsing: there is then nothing to cancel, and the buttons and mode text are
// simply set again.
void TelaSlotsCotacao::SB_CancelarClick()
{
    if (!Navegando())
        Linha().cancel();
    StatusPanel[0]->clear();
    Botoes(false);
    MostraModo();
}

} // namespace cotacao
