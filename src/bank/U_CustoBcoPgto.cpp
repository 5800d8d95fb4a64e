/*
 * Lists the bank movements already made for one owner and posts a new debit for it. The caller
 * fills the hidden fields before the dialog shows, since `FormShow` filters the list by
 * `Referencia()` and the later steps read the total and the proposed date. `SB_BancoClick` picks
 * the account, fills the visible fields and unlocks the buttons; `SB_ConfirmarClick` checks them,
 * hands a `Movimento` to `GravaMovimento` and keeps the result for the caller. The queries belong
 * to the session's shared `TDM_Fin`, so the destructor closes them.
 */
#include "bank/U_CustoBcoPgto.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "bank/MovimentoBanco.h"
#include "bank/U_BancoProcura.h"
#include "bank/U_LancaBanco.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// Blue from zero up, red below.
void mostraSaldo(QLabel* l, double valor)
{
    l->setText(text::formatFloat(u"###,###,##0.00 "_s, valor));
    // `setPalette` needs a whole palette, so the label's own is copied and just the text colour
    // changed.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, valor < 0 ? QColor(Qt::red) : QColor(Qt::blue));
    l->setPalette(p);
}

} // namespace

TF_CustoBcoPgto::TF_CustoBcoPgto(QWidget* owner) : ui::Form(owner, "F_CustoBcoPgto", u"Pagamento"_s)
{
    pValorTotal = named(new QLabel(this), "pValorTotal");
    pValorTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_Valor = named(new QLabel(u"Valor"_s, this), "L_Valor");
    EdTot = named(new QLineEdit(this), "EdTot");
    Ed_DtPg = named(new QLineEdit(this), "Ed_DtPg");
    EdRef = named(new QLineEdit(this), "EdRef");
    EdCod = named(new QLineEdit(this), "EdCod");
    // These four have no place in a layout; they only carry the caller's values into the methods
    // below.
    for (QLineEdit* e : {EdTot, Ed_DtPg, EdRef, EdCod})
        e->hide();

    GB_Banco = named(new QGroupBox(u"Escolher o Banco"_s, this), "GB_Banco");
    SB_Banco = ui::textButton(GB_Banco, "SB_Banco", u"Número"_s, u"Escolher o Banco"_s);
    EdNumero = named(new QLineEdit(GB_Banco), "EdNumero");
    EdNome = named(new QLineEdit(GB_Banco), "EdNome");
    EdAgencia = named(new QLineEdit(GB_Banco), "EdAgencia");
    EdConta = named(new QLineEdit(GB_Banco), "EdConta");
    // The account fields are filled from the row chosen in `SB_BancoClick`, never typed, so they
    // cannot drift from `banco_`.
    for (QLineEdit* e : {EdNumero, EdNome, EdAgencia, EdConta})
        e->setReadOnly(true);
    EdNome->setStyleSheet(u"color: red; font-weight: bold;"_s);
    pSaldoAtual = named(new QLabel(GB_Banco), "pSaldoAtual");
    pSaldoNovo = named(new QLabel(GB_Banco), "pSaldoNovo");
    auto* gb = new QGridLayout(GB_Banco);
    gb->addWidget(SB_Banco, 0, 0);
    gb->addWidget(EdNumero, 0, 1);
    gb->addWidget(EdNome, 0, 2, 1, 3);
    ui::addLabeled(gb, GB_Banco,
                   {{"Agência", EdAgencia, 1, 0, 1},
                    {"Conta", EdConta, 1, 2, 2},
                    {"Saldo Atual", pSaldoAtual, 2, 0, 1},
                    {"Saldo após este Lançamento", pSaldoNovo, 2, 2, 2}});

    DEdData = named(new ui::DateEdit(this), "DEdData");
    EdCheque = named(new QLineEdit(this), "EdCheque");
    EdHist = named(new QLineEdit(this), "EdHist");
    EdHist->setReadOnly(true);
    auto* dados = new QGridLayout;
    dados->addWidget(L_Valor, 0, 0);
    dados->addWidget(pValorTotal, 0, 1);
    ui::addLabeled(dados, this,
                   {{"Data", DEdData, 0, 2, 1}, {"Cheque", EdCheque, 1, 0, 1}, {"Histórico", EdHist, 2, 0, 3}});

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    // The field names must match the columns selected in `FormShow`; the "Cheque" column reads
    // `Cc_DiaHora`.
    DBGrid1->setColumns({ui::gridColumn(u"Cc_Data"_s, u"Data"_s, 80, u"dd/MM/yyyy"_s),
                         ui::gridColumn(u"Bc_Nome"_s, u"Banco"_s, 160), ui::gridColumn(u"Bc_Conta"_s, u"Conta"_s, 100),
                         ui::gridColumn(u"Cc_DiaHora"_s, u"Cheque"_s, 90),
                         ui::gridColumn(u"Cc_Valor"_s, u"Valor"_s, 100, u"###,###,##0.00"_s)});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataSource(&session().fin().DS_Mostra);
    listKeys({DBGrid1});

    // The row comes with "Confirmar" and "Cancelar" disabled; `SB_BancoClick` enables them.
    // "Fechar" works from the start.
    const banco::BotoesLancamento bl = banco::MontaBotoesLancamento(this);
    SB_Calendario = bl.calendario;
    SB_Calculadora = bl.calculadora;
    SB_Confirmar = bl.confirmar;
    SB_Cancelar = bl.cancelar;
    SB_Fechar = bl.fechar;
    QHBoxLayout* botoes = bl.linha;

    auto* box = new QVBoxLayout(this);
    box->addWidget(GB_Banco);
    box->addLayout(dados);
    box->addWidget(DBGrid1, 1);
    box->addLayout(botoes);

    connect(SB_Banco, &QToolButton::clicked, this, ui::guard([this] { SB_BancoClick(); }));
    connect(SB_Confirmar, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmarClick(); }));
    connect(SB_Cancelar, &QPushButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    connect(SB_Fechar, &QPushButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    resize(620, 420);
    registerTexts();
}

TF_CustoBcoPgto::~TF_CustoBcoPgto()
{
    // An exception escaping a destructor would end the program, hence `runGuarded`. What
    // `lancado()` refers to dies with the dialog, so the caller copies or reads it before this
    // runs.
    ui::runGuarded([] {
        TDM_Fin& f = session().fin();
        f.qyMostra.close();
        f.qyCcBco.close();
        f.qyBanco.close();
    });
}

QString TF_CustoBcoPgto::Referencia() const
{
    // The two fields count as a pair: if either is filled, both values come from the caller. With
    // `EdRef` empty and `EdCod` "7" the reference is empty, not that of the current `qyServ` row,
    // so one owner's code is never mixed with another's reference.
    if (!EdRef->text().isEmpty() || !EdCod->text().isEmpty())
        return EdRef->text();
    return db::currentText(session().serv().qyServ, u"Sv_Referencia"_s);
}

QString TF_CustoBcoPgto::Codigo() const
{
    // Must stay the same test as in `Referencia()`, or the two could name different owners.
    if (!EdRef->text().isEmpty() || !EdCod->text().isEmpty())
        return EdCod->text();
    return db::currentText(session().serv().qyServ, u"Sv_Codigo"_s);
}

double TF_CustoBcoPgto::Total() const
{
    double total = 0;
    // Text that does not read as an amount counts as 0. The balance preview and the posted
    // movement both use this method, so they agree.
    return text::readTypedAmount(EdTot->text(), -1, &total) == text::AmountTyped::Amount ? total : 0;
}

void TF_CustoBcoPgto::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

void TF_CustoBcoPgto::FormShow()
{
    L_Valor->setText(L_Valor->text() + u" "_s + session().constantes().EdLocSigla);
    db::Query& m = session().fin().qyMostra;
    // The query is shared and may still be open with other SQL, so it is closed before its text is
    // replaced.
    m.close();
    // The outer join keeps movements whose account has no row in `Banco`; their name and account
    // columns come out empty.
    m.SQL = QStringList{u"SELECT Cc_Data, Cc_DiaHora, Cc_Valor,"_s, u"Bc_Nome, Bc_Conta from CtaCorBco"_s,
                        u"LEFT OUTER JOIN Banco ON Cc_CodBanco = Bc_Codigo"_s, u"where Cc_Ref1 = :ppMas"_s,
                        u"Order by Cc_Data"_s};
    m.paramByName(u"ppMas"_s).setAsString(Referencia());
    m.open();
}

void TF_CustoBcoPgto::SB_BancoClick()
{
    // The enabled test also covers a direct call of this method. When no account is chosen, the
    // earlier choice and its fields stay as they were.
    if (!SB_Banco->isEnabled() || !banco::EscolheBanco(this, banco::OrdemBancos::Numero))
        return;
    // The chosen account is the current row of `qyBanco`, so its fields are read at once, before
    // anything can move or close the query.
    db::Query& q = session().fin().qyBanco;
    // A later choice replaces the earlier one: one movement, to the last account.
    banco_ = q.fieldByName(u"Bc_Codigo"_s).asInteger();
    EdNumero->setText(q.fieldByName(u"Bc_Numero"_s).asString());
    EdNome->setText(q.fieldByName(u"Bc_Nome"_s).asString());
    EdAgencia->setText(q.fieldByName(u"Bc_Agencia"_s).asString());
    EdConta->setText(q.fieldByName(u"Bc_Conta"_s).asString());
    const double saldo = q.fieldByName(u"Bc_Saldo"_s).asFloat();
    mostraSaldo(pSaldoAtual, saldo);
    // A preview only, nothing is written: a balance of 1000.00 and a total of 1200.00 show -200.00
    // in red.
    mostraSaldo(pSaldoNovo, saldo - Total());
    // Stays ahead of the read of `HojeServidor` below.
    PegaDataServidor();
    // "30/12/1899" stands for no proposal and yet is a real date, so `dateSet` is asked rather
    // than mere validity. Choosing an account again puts the proposed date back over one the user
    // changed.
    const QDate proposta = text::parseDate(Ed_DtPg->text());
    DEdData->setValue(db::dateSet(proposta) ? proposta : session().constantes().HojeServidor);
    EdHist->setText(u"Pgto: "_s + Referencia());
    SB_Confirmar->setEnabled(true);
    SB_Cancelar->setEnabled(true);
}

void TF_CustoBcoPgto::SB_ConfirmarClick()
{
    // Taking the focus first makes the field being edited lose it before the values are read.
    SB_Confirmar->setFocus();
    if (!SB_Confirmar->isEnabled() || banco_ == 0)
        return;
    // Only the first missing field is named, in this order. A cheque of blanks counts as missing,
    // but an accepted one is stored as typed, untrimmed.
    const char* faltando = DEdData->isEmpty()                  ? "Data"
                           : EdCheque->text().trimmed().isEmpty() ? "Cheque"
                           : EdHist->text().trimmed().isEmpty()   ? "Histórico"
                                                                  : nullptr;
    if (faltando) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(QString::fromUtf8(faltando)));
        return;
    }
    {
        // The inner block ends `rotina` before the posting starts. A refused date leaves the
        // dialog open with its fields intact.
        TF_FuncaoRotina rotina(this);
        if (!rotina.ValidaDataBanco(DEdData->value()))
            return;
    }
    banco::Movimento m;
    m.banco = banco_;
    m.data = DEdData->value();
    m.cheque = EdCheque->text();
    m.historico = EdHist->text();
    m.ref1 = Referencia();
    m.ref2 = u"Truck"_s;
    m.ref3 = Codigo();
    // Negative because money leaves the account: a total of 250.00 is posted as -250.00.
    m.valor = -Total();
    const int codigo = banco::GravaMovimento(m);
    // Set only after `GravaMovimento` has returned; if it throws, `lancado()` stays empty and the
    // dialog is not accepted.
    lancado_ = banco::Lancado{m, codigo, EdNome->text(), EdAgencia->text(), EdConta->text()};
    accept();
}

void TF_CustoBcoPgto::SB_CancelarClick() { reject(); }

void TF_CustoBcoPgto::SB_FecharClick() { reject(); }
