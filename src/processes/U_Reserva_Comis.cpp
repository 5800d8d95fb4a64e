/*
 * Edits one of the four client commissions of a process, kept side by side as numbered column
 * groups in a single S_ServComissao row. The slot number in ppNrComi picks the group, and Col()
 * turns a field's short name into that group's column. The row and its edit state live in the
 * session's shared qyComi: SB_EditarClick opens the edit, lookups and the status box write into
 * the row at once, and SB_GravarClick takes the remaining boxes, checks, stamps and posts. Botoes
 * and MostraSlot bring the controls back in line with the row after each change of state. ppNrComi
 * must be set before the form is shown.
 */
#include "processes/U_Reserva_Comis.h"
#include "platform/db/Sql.h"
#include "processes/U_Reserva_ComisPgto.h"

#include "data/DataModule.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "calendar/U_Periodo.h"
#include "lookups/U_ChamaClientePre.h"
#include "registrations/U_Cliente_CC_Bco.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "platform/ui/Modal.h"
#include "platform/db/Lookup.h"
#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QScopeGuard>
#include <QStatusBar>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::named;

namespace {

// The row and its edit state belong to the session's finance module, not to this form, so an edit
// left open here would outlive it.
db::Query& qyComi() { return session().fin().qyComi; }

// The 16 columns of a slot without prefix and number. A name added here is posted with the slot
// and cleared when the slot is emptied, so the table needs that column for all four slots.
const char* const CamposSlot[] = {"CliCod", "CliNome", "ValorOri", "MdOri",  "Status", "StatusUsu",
                                  "StatusDt", "StatusHr", "TxPgto", "VlrPgto", "MdPgto", "DtPgto",
                                  "Benefic", "Banco",     "Agencia", "Conta"};

} // namespace

void CabecalhoComissao(QWidget& form, QBoxLayout& box, QLabel*& L_Comis, QLineEdit*& ppNrComi)
{
    L_Comis = named(new QLabel(&form), "L_Comis");
    ppNrComi = named(new QLineEdit(&form), "ppNrComi");
    ppNrComi->hide();
    box.addWidget(L_Comis);
}

// Builds the button row with the caller's own buttons first, in list order, then the common ones,
// with Fechar pushed to the far end by the stretch. The frame is only returned: the caller places
// it in its layout.
QFrame* PainelComissao(QWidget& form, std::initializer_list<BotaoComissao> proprios, QToolButton*& SB_Calendario,
                       QToolButton*& SB_Calculadora, QToolButton*& SB_Fechar)
{
    auto* painel = named(new QFrame(&form), "Panel1");
    painel->setFocusPolicy(Qt::StrongFocus);
    auto* linha = new QHBoxLayout(painel);
    for (const BotaoComissao& b : proprios) {
        // The entry is const but refers to the form's own pointer, so this assignment fills
        // members such as SB_Editar. They hold no button before this call.
        b.botao = ui::textButton(painel, b.nome, QString::fromUtf8(b.texto), QString::fromUtf8(b.dica));
        linha->addWidget(b.botao);
    }
    SB_Calendario = ui::textButton(painel, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(painel, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(painel, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    linha->addWidget(SB_Calendario);
    linha->addWidget(SB_Calculadora);
    linha->addStretch();
    linha->addWidget(SB_Fechar);
    // With the form as context, the connection goes away when the form does.
    QObject::connect(SB_Calendario, &QToolButton::clicked, &form, [] { ui::runGuarded([] { AbreCalendario(); }); });
    QObject::connect(SB_Calculadora, &QToolButton::clicked, &form, [] { ui::runGuarded([] { AbreCalculadora(); }); });
    return painel;
}

// The one place where a slot's column name is built: "Banco" with 2 gives "Sc_Banco2".
QString ColunaComissao(const char* campo, int n) { return u"Sc_"_s + QLatin1String(campo) + QString::number(n); }

// Posts the pending row naming 21 columns: the two keys, the 16 of slot n and the three of the
// user's stamp. The other slots share the row and are left out of the list, so a change made to
// them has to be posted under their own number.
void PostaSlotComissao(int n)
{
    // The update object is the module's, shared by every slot's form.
    TDataModule::postOnly(qyComi(), session().fin().upComi, u"S_ServComissao"_s,
                          QStringList{u"Sc_Codigo"_s, u"Sc_CodServico"_s} + TF_Reserva_Comis::ColunasSlot(n) +
                              QStringList{u"Sc_Usuario"_s, u"Sc_UsuData"_s, u"Sc_UsuHora"_s});
}

QStringList TF_Reserva_Comis::ColunasSlot(int n)
{
    QStringList r;
    for (const char* c : CamposSlot)
        r << ColunaComissao(c, n);
    return r;
}

TF_Reserva_Comis::TF_Reserva_Comis(QWidget* owner) : ui::Form(owner, "F_Reserva_Comis", u"Comissão Cliente"_s)
{
    auto* box = new QVBoxLayout(this);
    Panel1 = PainelComissao(*this,
                            {{SB_Editar, "SB_Editar", "Editar", "Editar"},
                             {SB_Gravar, "SB_Gravar", "Gravar", "Gravar"},
                             {SB_Cancel, "SB_Cancel", "Cancelar", "Cancelar"},
                             {SB_Pagar, "SB_Pagar", "Pagar", "Pagar"},
                             {SB_Alteracao, "SB_Alteracao", "Alteração", "Lista Alteração"}},
                            SB_Calendario, SB_Calculadora, SB_Fechar);
    box->addWidget(Panel1);
    CabecalhoComissao(*this, *box, L_Comis, ppNrComi);
    auto* campos = new QFormLayout;
    // Answers the new field so that a call can be nested in addWidget or addRow.
    auto edit = [&](QLineEdit*& e, const char* nome) {
        e = named(new QLineEdit(this), nome);
        return e;
    };
    auto linha = [&](QLineEdit*& e, const char* nome, const QString& rotulo, bool soLeitura) {
        edit(e, nome)->setReadOnly(soLeitura);
        campos->addRow(rotulo, e);
    };
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(edit(DBE_CliNome, "DBE_CliNome"));
    DBE_CliNome->setReadOnly(true);
    SB_Cliente = ui::textButton(this, "SB_Cliente", u"Nome"_s, u"Pega Cliente"_s);
    cliente->addWidget(SB_Cliente);
    campos->addRow(u"Cliente"_s, cliente);
    linha(DBE_VlrOri, "DBE_VlrOri", u"Valor"_s, false);
    DBLCB_MdOri = named(new QComboBox(this), "DBLCB_MdOri");
    campos->addRow(u"Moeda"_s, DBLCB_MdOri);
    DBCB_Status = named(new QComboBox(this), "DBCB_Status");
    // These texts are stored in the row as they stand, and "APROVADO" is compared letter by letter
    // when the status changes and when a slot is emptied. The blank first item stands for no
    // status.
    DBCB_Status->addItems({QString(), u"STAND BY"_s, u"APROVADO"_s});
    ui::onEnter(DBCB_Status, [this] { DBCB_StatusEnter(); });
    campos->addRow(u"Status"_s, DBCB_Status);
    linha(DBE_StatusUsu, "DBE_StatusUsu", u"Usuário"_s, true);
    linha(DBE_StatusDt, "DBE_StatusDt", u"Data"_s, true);
    linha(DBE_StatusHr, "DBE_StatusHr", u"Hora"_s, true);
    L_TxPgto = named(new QLabel(this), "L_TxPgto");
    campos->addRow(L_TxPgto, edit(DBE_TxPgto, "DBE_TxPgto"));
    L_VlrPgto = named(new QLabel(this), "L_VlrPgto");
    auto* pago = new QHBoxLayout;
    pago->addWidget(edit(DBE_VlrPgto, "DBE_VlrPgto"));
    pMdPgto = named(new QLabel(this), "pMdPgto");
    pago->addWidget(pMdPgto);
    campos->addRow(L_VlrPgto, pago);
    campos->addRow(u"Liquidação"_s, edit(DBDE_Liquid, "DBDE_Liquid"));
    // Display only: MostraSlot fills these from the row, and the save does not read them back. The
    // payment fields are handed to the payment form as its starting values.
    for (QLineEdit* e : {DBE_StatusDt, DBE_StatusHr, DBE_TxPgto, DBE_VlrPgto, DBDE_Liquid})
        e->setReadOnly(true);
    box->addLayout(campos);
    GB_DadosPgto = named(new QGroupBox(this), "GB_DadosPgto");
    auto* banco = new QFormLayout(GB_DadosPgto);
    SB_ContaCorrente = ui::textButton(GB_DadosPgto, "SB_ContaCorrente", u"Conta Corrente"_s, u"Conta Corrente"_s);
    banco->addRow(SB_ContaCorrente);
    auto linhaBanco = [&](QLineEdit*& e, const char* nome, const QString& rotulo) {
        e = named(new QLineEdit(GB_DadosPgto), nome);
        banco->addRow(rotulo, e);
    };
    linhaBanco(DBE_Banco, "DBE_Banco", u"Banco"_s);
    linhaBanco(DBE_Agencia, "DBE_Agencia", u"Agência"_s);
    linhaBanco(DBE_Conta, "DBE_Conta", u"Conta"_s);
    linhaBanco(DBE_Benef, "DBE_Benef", u"Beneficiário"_s);
    box->addWidget(GB_DadosPgto);
    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 120);
    box->addWidget(StatusBar1);
    // Wraps a handler so that it runs guarded. The inner lambda takes no arguments, so what the
    // signal carries (the checked flag, the new index) is dropped. The method pointer is captured
    // by value, as it must outlive this call.
    auto guarda = [this](void (TF_Reserva_Comis::*f)()) { return [this, f] { ui::runGuarded([&] { (this->*f)(); }); }; };
    connect(SB_Editar, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_EditarClick));
    connect(SB_Gravar, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_GravarClick));
    connect(SB_Cancel, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_CancelClick));
    connect(SB_Cliente, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_ClienteClick));
    connect(SB_ContaCorrente, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_ContaCorrenteClick));
    connect(SB_Pagar, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_PagarClick));
    connect(SB_Alteracao, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_AlteracaoClick));
    connect(SB_Fechar, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_FecharClick));
    // Connected only after the items were added: the first item added to an empty box changes its
    // index and would already call the handler.
    connect(DBCB_Status, &QComboBox::currentIndexChanged, this, guarda(&TF_Reserva_Comis::DBCB_StatusChange));
    Botoes();
    registerTexts();
}

// A pending edit is cancelled, or the shared query would stay in edit with no form to finish it.
// The currency list opened by FormShow is closed too.
TF_Reserva_Comis::~TF_Reserva_Comis()
{
    ui::runGuarded([] {
        if (qyComi().state() == db::DsState::Edit || qyComi().state() == db::DsState::Insert)
            qyComi().cancel();
        session().cad1().qyMoeda.close();
    });
}

// Keeps the number within 1 to 4, so a column name always exists: empty or non-numeric text reads
// as 0 and gives slot 1, and 7 gives slot 4.
int TF_Reserva_Comis::Slot() const { return qBound(1, ppNrComi->text().toInt(), 4); }

QString TF_Reserva_Comis::Col(const char* campo) const { return ColunaComissao(campo, Slot()); }

bool TF_Reserva_Comis::Editando() const
{
    return qyComi().state() == db::DsState::Edit || qyComi().state() == db::DsState::Insert;
}

void TF_Reserva_Comis::FormShow()
{
    Panel1->setFocus();
    const QString ref = db::currentValue(session().serv().qyServ, u"Sv_Referencia"_s).toString();
    setWindowTitle(Tr(u"Comissão Cliente"_s) + u" - House "_s + ref);
    L_TxPgto->setText(Tr(u"Taxa"_s) + u" "_s + Tr(u"Pagamento"_s));
    L_VlrPgto->setText(Tr(u"Valor"_s) + u" "_s + Tr(u"Pagamento"_s));
    GB_DadosPgto->setTitle(Tr(u"Dados"_s) + u" "_s + Tr(u"Para"_s).toLower() + u" "_s + Tr(u"Pagamento"_s));
    db::Query& m = session().cad1().qyMoeda;
    session().cad1().AbreMoedasAtivas();
    const QSignalBlocker bloqueio(DBLCB_MdOri);
    DBLCB_MdOri->clear();
    // Code 0 is "no currency"; ValidaComissao refuses it once the slot has a value.
    DBLCB_MdOri->addItem(QString(), 0);
    for (m.first(); !m.eof(); m.next())
        DBLCB_MdOri->addItem(m.fieldByName(u"Mo_Sigla"_s).asString(), m.fieldByName(u"Mo_Codigo"_s).asInteger());
    // The close of the process's own master: a service or dispatch process has
    // none, whatever master another screen left open.
    const int master = db::currentValue(session().serv().qyServ, u"Sv_CodMaster"_s).toInt();
    // Cleared first so that a second show does not keep the date of another process. Without a
    // master the query is skipped and the date stays invalid, which means no lock in
    // SB_EditarClick.
    FinalizaMaster = {};
    if (master > 0) {
        const QDate fim = session()
                              .connection()
                              .scalar(u"SELECT Cs_Finaliza from S_CostSheet\nwhere Cs_CodMaster = :ppMas"_s,
                                      {{u"ppMas"_s, master}})
                              .toDate();
        if (db::dateSet(fim))
            FinalizaMaster = fim;
    }
    MostraSlot();
    Botoes();
}

void TF_Reserva_Comis::MostraModo() { StatusPanel[1]->setText(session().fin().ModoComi); }

// Fills the controls from the slot's columns. With no row at all everything shows blank.
void TF_Reserva_Comis::MostraSlot()
{
    db::Query& q = qyComi();
    const bool tem = q.active() && !q.isEmpty();
    // The only test for a missing row: the empty variant returned turns into an empty string, 0 or
    // an invalid date, so the lines below need no check of their own.
    auto campo = [&](const char* c) { return tem ? q.fieldByName(Col(c)).value() : QVariant(); };
    auto texto = [&](const char* c) { return campo(c).toString(); };
    auto valor = [&](const char* c, const QString& mascara) {
        const QVariant v = campo(c);
        return v.isNull() ? QString() : text::formatFloat(mascara, v.toDouble());
    };
    DBE_CliNome->setText(texto("CliNome"));
    DBE_VlrOri->setText(valor("ValorOri", u"###,###,##0.00"_s));
    // Remembered so that the save can tell typing from mere display. A stored 10.126 shows with
    // two decimals; if the text is untouched, the save skips the column and 10.126 stays.
    ValorMostrado = DBE_VlrOri->text();
    {
        // Without the blocker, filling the box during an edit would run DBCB_StatusChange, which
        // would stamp the status anew or clear its stamp.
        const QSignalBlocker bloqueio(DBCB_Status);
        DBLCB_MdOri->setCurrentIndex(qMax(0, DBLCB_MdOri->findData(campo("MdOri").toInt())));
        DBCB_Status->setCurrentIndex(qMax(0, DBCB_Status->findText(texto("Status"))));
    }
    DBE_StatusUsu->setText(texto("StatusUsu"));
    DBE_StatusDt->setText(campo("StatusDt").isNull() ? QString() : text::formatDate(campo("StatusDt").toDate()));
    DBE_StatusHr->setText(campo("StatusHr").isNull() ? QString()
                                                     : text::formatTime(q.fieldByName(Col("StatusHr")).asDateTime().time()));
    DBE_TxPgto->setText(valor("TxPgto", u"###,###,##0.000000"_s));
    DBE_VlrPgto->setText(valor("VlrPgto", u"###,###,##0.00"_s));
    const QDate liquidada = campo("DtPgto").toDate();
    DBDE_Liquid->setText(liquidada.isValid() ? text::formatDate(liquidada) : QString());
    pMdPgto->setText(tem ? PegaSiglaMoeda(campo("MdPgto").toInt()) : QString());
    DBE_Banco->setText(texto("Banco"));
    DBE_Agencia->setText(texto("Agencia"));
    DBE_Conta->setText(texto("Conta"));
    DBE_Benef->setText(texto("Benefic"));
}

// The row changes only through the buttons: the fields take typing while the
// row is edited, and the close keeps value, currency and client locked.
void TF_Reserva_Comis::Botoes()
{
    const bool editando = Editando();
    SB_Editar->setEnabled(!editando);
    SB_Gravar->setEnabled(editando);
    SB_Cancel->setEnabled(editando);
    DBE_VlrOri->setReadOnly(!editando || Travado);
    DBLCB_MdOri->setEnabled(editando && !Travado);
    // Stays enabled outside an edit, unlike the fields; SB_ClienteClick then answers with a
    // message instead of a dead button.
    SB_Cliente->setEnabled(!Travado);
    DBCB_Status->setEnabled(editando);
    for (QLineEdit* e : {DBE_Banco, DBE_Agencia, DBE_Conta, DBE_Benef})
        e->setReadOnly(!editando);
    MostraModo();
}

// True when the slot may still be edited. A payment date set in the row shows the message and
// answers false, and the caller must stop. It reads the row, so one must be current.
bool TF_Reserva_Comis::ConfereLiquidada()
{
    const QDate pago = qyComi().fieldByName(Col("DtPgto")).asDate();
    if (db::dateSet(pago)) {
        MD.execute(Tr(u"Comissão"_s) + u" "_s + Tr(u"Liquidada"_s), ui::mkInformation, PegaIdioma());
        return false;
    }
    return true;
}

// All four slots share one row, so the first commission of a process inserts it and any later one,
// in whatever slot, edits it. An insert is linked at once to the process that is current in
// qyServ.
void TF_Reserva_Comis::SB_EditarClick()
{
    Panel1->setFocus();
    db::Query& q = qyComi();
    if (q.active() && !q.isEmpty() && q.fieldByName(u"Sc_Codigo"_s).asInteger() > 0) {
        if (!ConfereLiquidada())
            return;
        q.edit();
    } else {
        q.insert();
        q.fieldByName(u"Sc_CodServico"_s).setAsInteger(
            db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt());
    }
    // The row is already in edit here: the close does not refuse the edit, it only narrows it.
    // With Travado set, Botoes keeps value, currency and client shut and leaves status and bank
    // details open.
    if (FinalizaMaster.isValid()) {
        MD.execute(Tr(u"Finalização Financeira"_s) + u":  "_s + text::formatDate(FinalizaMaster) + u"\r\r"_s +
                       Tr(u"Somente"_s) + u" Status "_s + Tr(u"e/ou"_s) + u" "_s + Tr(u"Pagamento"_s),
                   ui::mkInformation, PegaIdioma());
        Travado = true;
    }
    Botoes();
}

void TF_Reserva_Comis::SB_ClienteClick()
{
    if (!SB_Cliente->isEnabled())
        return;
    if (!Editando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation, PegaIdioma());
        return;
    }
    db::Query& q = qyComi();
    ChamaClientePre(this, Tr(u"Cliente"_s), [&](db::Query& escolhido) {
        q.fieldByName(Col("CliCod")).setAsInteger(escolhido.fieldByName(u"Cl_Codigo"_s).asInteger());
        q.fieldByName(Col("CliNome")).setAsString(escolhido.fieldByName(u"Cl_Fanta"_s).asString());
    });
    // Read back from the row rather than from the lookup, so a lookup left without a choice shows
    // the client that was there.
    DBE_CliNome->setText(q.fieldByName(Col("CliNome")).asString());
}

void TF_Reserva_Comis::SB_ContaCorrenteClick()
{
    Panel1->setFocus();
    if (!Editando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation, PegaIdioma());
        return;
    }
    db::Query& q = qyComi();
    // The accounts are listed by the client's code, so without a client there is nothing to choose
    // from.
    if (q.fieldByName(Col("CliCod")).asInteger() <= 0) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Cliente"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    TF_Cliente_CC_Bco b(this);
    b.L_Cliente->setText(q.fieldByName(Col("CliNome")).asString());
    b.CodClienteCCBco = q.fieldByName(Col("CliCod")).asInteger();
    ui::showModal(b);
    if (b.RetornoCCBco != u"OK"_s)
        return;
    // The first ticked account is taken and the rest are ignored; with none ticked nothing
    // changes. Boxes and row are both filled, because the save copies the boxes over the row
    // again.
    for (int k = 0; k < TF_Cliente_CC_Bco::kContas; ++k) {
        if (!b.CB_Conta[k]->isChecked())
            continue;
        DBE_Banco->setText(b.EdBanco[k]->text());
        DBE_Agencia->setText(b.EdAgencia[k]->text());
        DBE_Conta->setText(b.EdConta[k]->text());
        DBE_Benef->setText(b.EdBenef[k]->text());
        q.fieldByName(Col("Banco")).setAsString(DBE_Banco->text());
        q.fieldByName(Col("Agencia")).setAsString(DBE_Agencia->text());
        q.fieldByName(Col("Conta")).setAsString(DBE_Conta->text());
        q.fieldByName(Col("Benefic")).setAsString(DBE_Benef->text());
        break;
    }
}

// True when the status may be touched: no edit is open, or the user holds right 38. False after
// the refusal was shown.
bool TF_Reserva_Comis::DBCB_StatusEnter()
{
    if (!Editando() || TemNivelSemAviso(u"38"_s))
        return true;
    // The focus leaves before the refusal shows, so that closing the message
    // does not bring it back into the box.
    Panel1->setFocus();
    AvisaSemAutorizacao(u"38"_s);
    return false;
}

// Names the first thing missing, client before currency, and answers false. It checks the row and
// not the boxes, so the caller must have written the currency into the row before.
bool TF_Reserva_Comis::ValidaComissao()
{
    db::Query& q = qyComi();
    QString falta;
    if (q.fieldByName(Col("CliCod")).asInteger() <= 0)
        falta = u"Cliente"_s;
    else if (q.fieldByName(Col("MdOri")).asInteger() <= 0)
        falta = u"Moeda"_s;
    if (falta.isEmpty())
        return true;
    MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(falta), ui::mkInformation, PegaIdioma());
    return false;
}

// Approval stamps user, date and time; any other status clears all three, so a stamp is present
// only beside an approval made here. Outside an edit the row is not touched.
void TF_Reserva_Comis::DBCB_StatusChange()
{
    if (!Editando())
        return;
    db::Query& q = qyComi();
    q.fieldByName(Col("Status")).setAsString(DBCB_Status->currentText());
    if (DBCB_Status->currentText() == u"APROVADO"_s) {
        // Called before the constants are read, so that the stamp uses the server's clock and not
        // the workstation's.
        PegaDataServidor();
        const TF_Constantes& c = session().constantes();
        q.fieldByName(Col("StatusUsu")).setAsString(c.ENome);
        q.fieldByName(Col("StatusDt")).setAsDate(c.HojeServidor);
        q.fieldByName(Col("StatusHr")).setAsDateTime(c.AgoraServidor);
    } else {
        for (const char* c : {"StatusUsu", "StatusDt", "StatusHr"})
            q.fieldByName(Col(c)).clear();
    }
    DBE_StatusUsu->setText(q.fieldByName(Col("StatusUsu")).asString());
    DBE_StatusDt->setText(q.fieldByName(Col("StatusDt")).isNull() ? QString()
                                                                  : text::formatDate(q.fieldByName(Col("StatusDt")).asDate()));
    DBE_StatusHr->setText(q.fieldByName(Col("StatusHr")).isNull()
                              ? QString()
                              : text::formatTime(q.fieldByName(Col("StatusHr")).asDateTime().time()));
}

// Saves in a fixed order: boxes into the row, checks, rights, then the unit with stamp, history
// and post. A check that fails returns with the row still in edit, so the user can correct it and
// save again.
void TF_Reserva_Comis::SB_GravarClick()
{
    // A click on a tool button does not take the focus, so the field being typed in is left here
    // before its text is read.
    Panel1->setFocus();
    db::Query& q = qyComi();
    if (!Editando())
        return;
    const bool inserindo = q.state() == db::DsState::Insert;
    // The value is shown to cents: only a value typed over it is taken, so a
    // save of other fields keeps every decimal stored.
    // A text that is no number is refused like any numeric field refuses it,
    // rather than read as 0, which would empty the whole slot.
    if (DBE_VlrOri->text() != ValorMostrado) {
        const QString digitado = DBE_VlrOri->text().trimmed();
        // Blank text is let through as 0, and a value of 0 empties the slot further down.
        double valor = 0;
        if (!digitado.isEmpty() && !text::parseAmount(digitado, &valor))
            throw db::DbError(u"'%1' is not a valid floating point value"_s.arg(digitado));
        q.fieldByName(Col("ValorOri")).setAsFloat(valor);
    }
    // Has to come before ValidaComissao, which reads the currency from the row.
    q.fieldByName(Col("MdOri")).setAsInteger(DBLCB_MdOri->currentData().toInt());
    q.fieldByName(Col("Banco")).setAsString(DBE_Banco->text());
    q.fieldByName(Col("Agencia")).setAsString(DBE_Agencia->text());
    q.fieldByName(Col("Conta")).setAsString(DBE_Conta->text());
    q.fieldByName(Col("Benefic")).setAsString(DBE_Benef->text());
    // A slot without value is about to be cleared, so it needs neither client nor currency.
    if (q.fieldByName(Col("ValorOri")).asFloat() != 0) {
        if (!ValidaComissao())
            return;
    }
    // The status box asks for the right when entered; a status changed by
    // any other route is held to the same right here.
    const db::Field status = q.fieldByName(Col("Status"));
    if (status.asString() != status.oldValue().toString() && !TemNivel(u"38"_s))
        return;
    const bool esvazia = q.fieldByName(Col("ValorOri")).asFloat() == 0;
    // Emptying deletes the commission: an approved one needs right 38, as
    // every other change of its status does. The status that decides is the
    // stored one, read in the save's unit with the row locked, not the copy
    // this form read when it opened. A refused post cancels the change: the
    // buttons and fields follow the row whatever the outcome.
    auto segue = qScopeGuard([this] {
        Botoes();
        MostraSlot();
    });
    // Declared after the scope guard and so destroyed before it: the controls are refreshed once
    // the unit has ended.
    db::Transaction unidade(session().connection());
    // The order of the tests matters: AprovadaGravada locks the row, so it runs only when a stored
    // row is being emptied.
    if (esvazia && !inserindo && AprovadaGravada() && !TemNivelSemAviso(u"38"_s)) {
        // Refused before anything is written: the form stays in its edit.
        segue.dismiss();
        unidade.rollback();
        AvisaSemAutorizacao(u"38"_s);
        return;
    }
    // Clears the slot's 16 columns, payment and bank details included. The row itself remains, as
    // it also carries the other slots.
    if (esvazia)
        for (const QString& c : ColunasSlot(Slot()))
            q.fieldByName(c).clear();
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    q.fieldByName(u"Sc_Usuario"_s).setAsString(c.ENome);
    q.fieldByName(u"Sc_UsuData"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"Sc_UsuHora"_s).setAsDateTime(c.AgoraServidor);
    // Recorded before the post, while the row is still in edit. A new row gets no history entry
    // from here.
    if (!inserindo)
        history::GravaAlteracaoHouse(*this, q.fieldByName(u"Sc_CodServico"_s).asString(), u"U_Reserva_Comis"_s, {},
                                     QString::number(Slot()));
    PostaSlotComissao(Slot());
    unidade.commit();
}

// Tells whether the slot's stored status is "APROVADO". The update changes nothing but takes the
// row's lock, which lasts until the transaction ends, so nobody can approve the slot between this
// answer and the post. It must therefore be called inside the caller's transaction.
bool TF_Reserva_Comis::AprovadaGravada()
{
    db::Connection& conn = session().connection();
    const db::ParamList chave{{u"ppCod"_s, qyComi().fieldByName(u"Sc_Codigo"_s).asInteger()}};
    conn.exec(u"UPDATE S_ServComissao set Sc_Codigo = Sc_Codigo\nwhere Sc_Codigo = :ppCod"_s, chave);
    // A column name cannot be bound as a parameter, so it goes into the text; it comes from the
    // fixed name and the bounded slot number. The code is bound.
    return conn.scalar(u"SELECT %1 from S_ServComissao\nwhere Sc_Codigo = :ppCod"_s.arg(Col("Status")), chave)
               .toString()
           == u"APROVADO"_s;
}

void TF_Reserva_Comis::SB_CancelClick()
{
    Panel1->setFocus();
    // Cancelled first: both calls below read the row and must find it restored.
    qyComi().cancel();
    Botoes();
    MostraSlot();
}

// Payment needs a stored row and no open edit. The boxes then hold what the row holds, so their
// texts can be passed on as they are.
void TF_Reserva_Comis::SB_PagarClick()
{
    Panel1->setFocus();
    db::Query& q = qyComi();
    if (!q.active() || q.isEmpty() || q.fieldByName(u"Sc_Codigo"_s).asInteger() <= 0) {
        MD.execute(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    if (Editando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    {
        // The block ends the payment form's life before the slot is drawn again from the row.
        TF_Reserva_ComisPgto p(this);
        p.L_Comis->setText(u"# "_s + QString::number(Slot()));
        p.ppNrComi->setText(QString::number(Slot()));
        p.pVlrOri->setText(DBE_VlrOri->text());
        p.pMdOri->setText(DBLCB_MdOri->currentText());
        p.pStatus->setText(DBCB_Status->currentText());
        p.DateEdit1->setText(DBDE_Liquid->text());
        p.EdTaxa->setText(DBE_TxPgto->text());
        p.pTotal->setText(DBE_VlrPgto->text() + u" "_s);
        ui::showModal(p);
    }
    MostraSlot();
    Botoes();
}

void TF_Reserva_Comis::SB_AlteracaoClick()
{
    // Lists by the same process code and the same "U_Reserva_Comis" key under which the save
    // records; change one without the other and the entries no longer show.
    history::MostraAlteracoesHouse(*this, db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toString(),
                                   u"U_Reserva_Comis"_s, windowTitle());
    MostraModo();
}

void TF_Reserva_Comis::SB_FecharClick()
{
    Panel1->setFocus();
    // Goes through close() so that FormCloseQuery is asked, as with the window's own close button.
    close();
}

// Lets confirmaSaida decide about a pending edit. Only when leaving is agreed are the controls
// redrawn; otherwise the form stays as it was, with the typed text in place.
bool TF_Reserva_Comis::FormCloseQuery()
{
    const bool sai = registro::confirmaSaida(qyComi(), MD, true);
    if (sai) {
        Botoes();
        MostraSlot();
    }
    return sai;
}
