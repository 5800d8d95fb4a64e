/*
 * Edits the contact rows of one owner on the session's shared e-mail dataset. The text fields are
 * bound to it through a data source, while the birthday lists and the status bar are not, so
 * MostraRegistro refreshes them whenever the row may have changed. A navigator button first passes
 * DBNavigator1BeforeAction, which checks a save and completes the row or stops the action by
 * exception; DBNavigator1Click then gives a new row its owner. The caller has to open the dataset
 * and fill the owner edits beforehand.
 */
#include "mail/U_EmailCad.h"

#include "calendar/U_Periodo.h"
#include "mail/U_EmailCadProcura.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Aniversario.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using ui::DBNavigator;
using ui::named;

namespace {

db::Query& emails()
{
    return session().cad1().qyEmail;
}

// Edit and insert give false, but so does a closed dataset, which is why the save check also asks
// active().
bool navegando()
{
    return emails().state() == db::DsState::Browse;
}

} // namespace

TF_EmailCad::TF_EmailCad(QWidget* owner) : TF_UmRegistro(session().cad1().qyEmail, 400, 100, owner)
{
    setObjectName(QStringLiteral("F_EmailCad"));
    setWindowTitle(QStringLiteral("E-Mail"));
    db::DataSource* ds = &session().cad1().DS_Email;

    // Both hidden edits start with their own name as text, so the caller must set them before an
    // insert: "ECodCli" converted with toInt() would give owner code 0.
    ECodCli = named(new QLineEdit(QStringLiteral("ECodCli"), this), "ECodCli");
    ECodCli->hide();
    ENomeTbl = named(new QLineEdit(QStringLiteral("ENomeTbl"), this), "ENomeTbl");
    ENomeTbl->hide();
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", QStringLiteral("..."), QStringLiteral("Calendário"));
    inserePainel(SB_Ultimo, SB_Calendario);
    DBNavigator1->setVisibleButtons({DBNavigator::nbInsert, DBNavigator::nbDelete, DBNavigator::nbEdit,
                                     DBNavigator::nbPost, DBNavigator::nbCancel});
    DBNavigator1->ConfirmDelete = true;

    Label3 = named(new QLabel(this), "Label3");
    Label3->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    auto dbEdit = [&](const char* name, const char* field, ui::DBEdit::CharCase caixa) {
        auto* e = named(new ui::DBEdit(this), name);
        e->setDataSource(ds);
        e->setDataField(QLatin1String(field));
        e->setCharCase(caixa);
        return e;
    };
    // The address is entered in lower case, the other fields in upper case.
    DBE_EMail = dbEdit("DBE_EMail", "Em_EMail", ui::DBEdit::Lower);
    DBE_Depto = dbEdit("DBE_Depto", "Em_Depto", ui::DBEdit::Upper);
    DBE_Contato = dbEdit("DBE_Contato", "Em_Contato", ui::DBEdit::Upper);
    DBE_Fone = dbEdit("DBE_Fone", "Em_Fone", ui::DBEdit::Upper);
    DBE_Cargo = dbEdit("DBE_Cargo", "Em_Cargo", ui::DBEdit::Upper);

    auto* aniv = named(new QGroupBox(QStringLiteral("Aniversário"), this), "GroupBox2");
    CB_Dia = named(new QComboBox(aniv), "CB_Dia");
    CB_Mes = named(new QComboBox(aniv), "CB_Mes");
    ListasAniversario(CB_Dia, CB_Mes);
    auto* a = new QHBoxLayout(aniv);
    a->addWidget(named(new QLabel(QStringLiteral("DIA"), aniv), "Label8"));
    a->addWidget(CB_Dia);
    a->addWidget(named(new QLabel(QStringLiteral("MÊS"), aniv), "Label9"));
    a->addWidget(CB_Mes);

    auto* form = new QFormLayout;
    form->addRow(named(new QLabel(QStringLiteral("E-Mail"), this), "Label1"), DBE_EMail);
    form->addRow(named(new QLabel(QStringLiteral("Depto"), this), "Label2"), DBE_Depto);
    form->addRow(named(new QLabel(QStringLiteral("Contato"), this), "Label4"), DBE_Contato);
    form->addRow(named(new QLabel(QStringLiteral("Fone"), this), "Label5"), DBE_Fone);
    form->addRow(named(new QLabel(QStringLiteral("Cargo"), this), "Label6"), DBE_Cargo);
    form->addRow(aniv);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(Label3);
    box->addLayout(form, 1);
    box->addWidget(StatusBar1);

    DBNavigator1->setDataSource(ds);
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    // The activated signal comes only from a choice by the user. The handler itself resets the
    // lists through MostraRegistro, and setting them from code must not call it again.
    connect(CB_Dia, qOverload<int>(&QComboBox::activated), this, ui::guard([this] { CB_AniversarioChange(); }));
    connect(CB_Mes, qOverload<int>(&QComboBox::activated), this, ui::guard([this] { CB_AniversarioChange(); }));
    registerTexts();
}

void TF_EmailCad::mostraModo()
{
    StatusPanel[1]->setText(session().cad1().ModoEmail);
}

void TF_EmailCad::FormShow()
{
    mostraModo();
    MostraRegistro();
    Panel1->setFocus();
}

void TF_EmailCad::MostraRegistro()
{
    db::Query& q = emails();
    // An empty dataset still counts as having a row while it is being edited: during the first
    // insert the state is not Browse, so the new row's fields are read. Closed, or empty in
    // Browse, no field is touched and the lists get a null date.
    const bool linha = q.active() && !(q.state() == db::DsState::Browse && q.isEmpty());
    MostraListasAniversario(CB_Dia, CB_Mes,
                            linha ? q.fieldByName(QStringLiteral("Em_Aniversario")).asDate() : QDate());
    if (!linha)
        return;
    const QString usuario = q.fieldByName(QStringLiteral("Em_Usuario")).asString();
    if (usuario.isEmpty())
        return;
    StatusPanel[0]->setText(Tr(QStringLiteral("Alteração")) + QStringLiteral(":  ") + usuario + QStringLiteral("  ")
                            + text::formatDate(q.fieldByName(QStringLiteral("Em_UsuData")).asDate())
                            + QStringLiteral("  ")
                            + text::formatTime(q.fieldByName(QStringLiteral("Em_usuHora")).asDateTime().time()));
}

// Does not return: after the message the exception leaves the caller too, so a failed check needs
// no return of its own and the steps below it are skipped.
void TF_EmailCad::para(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
    throw db::SilentAbort();
}

// Needs the row in edit or insert, as it writes the field. If either list is at its first position
// or has no selection, the birthday is cleared and both lists are reset: day 15 without a month is
// saved as no birthday and still returns true. Day 31 with February gives no date, so the result
// is false and the field keeps its old value.
bool TF_EmailCad::GravaAniversario()
{
    db::Query& q = emails();
    if (CB_Dia->currentIndex() < 1 || CB_Mes->currentIndex() < 1) {
        q.fieldByName(QStringLiteral("Em_Aniversario")).clear();
        CB_Dia->setCurrentIndex(0);
        CB_Mes->setCurrentIndex(0);
        return true;
    }
    const std::optional<QDate> data = DataAniversario(CB_Dia->currentIndex(), CB_Mes->currentIndex());
    if (!data)
        return false;
    q.fieldByName(QStringLiteral("Em_Aniversario")).setAsDate(*data);
    return true;
}

void TF_EmailCad::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    // Takes the focus out of the edit fields before the checks below read the row.
    Panel1->setFocus();
    db::Query& q = emails();
    if (button == DBNavigator::nbInsert && q.state() == db::DsState::Insert)
        para(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
    if (button != DBNavigator::nbPost)
        return;
    // A save with no row in edit or insert ends without a message.
    if (navegando() || !q.active())
        throw db::SilentAbort();
    // Trimmed first, so an entry of blanks alone counts as missing.
    if (q.fieldByName(QStringLiteral("Em_EMail")).asString().trimmed().isEmpty())
        para(Tr(QStringLiteral("Necessário")) + QStringLiteral(" E-Mail"));
    if (q.fieldByName(QStringLiteral("Em_Depto")).asString().trimmed().isEmpty())
        para(Tr(QStringLiteral("Necessário")) + QLatin1Char(' ') + Tr(QStringLiteral("Depto")));
    // A day the month lacks stops the save; the row stays in edit.
    if (!GravaAniversario())
        para(Tr(QStringLiteral("Data inválida.")));
    // Comes after all the checks, so a refused save leaves the row unstamped.
    CarimbaRegistro(q, QStringLiteral("Em"));
}

void TF_EmailCad::DBNavigator1Click(DBNavigator::Button)
{
    db::Query& q = emails();
    mostraModo();
    // True only once an insert has begun; a posted or cancelled row has left this state, so
    // existing rows keep their owner.
    if (q.state() == db::DsState::Insert) {
        q.fieldByName(QStringLiteral("Em_CodCliente")).setAsInteger(ECodCli->text().toInt());
        q.fieldByName(QStringLiteral("Em_NomeTabela")).setAsString(ENomeTbl->text());
    }
    // After a cancel this also drops a birthday chosen in the lists but never written to the row.
    MostraRegistro();
}

void TF_EmailCad::BB_ProcuraClick()
{
    if (!navegando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    if (emails().isEmpty()) {
        MD.execute(textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."), ui::mkInformation, PegaIdioma());
        return;
    }
    // The search works from the same owner line and blocks here until closed. The current row may
    // be another one afterwards, hence the refresh.
    TF_EmailCadProcura procura(this);
    procura.Label1->setText(Label3->text());
    ui::showModal(procura);
    MostraRegistro();
}

void TF_EmailCad::SB_CalendarioClick()
{
    AbreCalendario();
}

// In edit or insert the choice just stays in the lists until the save writes it. In Browse it is
// refused, and the lists go back to the stored birthday.
void TF_EmailCad::CB_AniversarioChange()
{
    if (!navegando())
        return;
    MD.execute(Tr(QStringLiteral("Tabela no modo Visualizar.")), ui::mkInformation, PegaIdioma());
    MostraRegistro();
}

bool TF_EmailCad::FormCloseQuery()
{
    return registro::confirmaSaida(emails(), MD, true);
}
