/*
 * Removes login records in one of two ways: the row the shared qyLogSen is on, or all rows of a
 * typed period through a statement of its own on qyBusca. The radio group picks the way and
 * switches the date fields on or off. Both ways ask for confirmation, then meet in the same
 * ending: the list is reopened, a message is shown and the dialog closes. qyLogSen must be open
 * while the dialog is used, since the single delete reads its current row.
 */
#include "users/U_LogSenhaDelete.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "users/U_LogSenha.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using ui::named;

namespace {

// Same order as the items of RG_Deletar, whose index is compared with these values.
enum { PorRegistro, PorPeriodo };

} // namespace

TF_LogSenhaDelete::TF_LogSenhaDelete(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_LogSenhaDelete"));
    setWindowTitle(QStringLiteral("Deletar Login"));

    RG_Deletar = new ui::RadioGroup(QStringLiteral("RG_Deletar"), QStringLiteral("Deletar:"),
                                          {QStringLiteral("Por Registro"), QStringLiteral("Por Período")}, 1, this);
    RG_Deletar->setItemIndex(PorRegistro);
    GroupBox1 = named(new QGroupBox(QStringLiteral("Período:"), this), "GroupBox1");
    DateEdit1 = named(new ui::DateEdit(GroupBox1), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(GroupBox1), "DateEdit2");
    // Disabled by hand to suit the item chosen above: the handler that does this on a click is
    // connected only further down.
    DateEdit1->setEnabled(false);
    DateEdit2->setEnabled(false);
    auto* datas = new QGridLayout(GroupBox1);
    datas->addWidget(new QLabel(QStringLiteral("Inicial:"), GroupBox1), 0, 0);
    datas->addWidget(DateEdit1, 0, 1);
    datas->addWidget(new QLabel(QStringLiteral("Final:"), GroupBox1), 1, 0);
    datas->addWidget(DateEdit2, 1, 1);
    SB_Confirma = named(new QPushButton(QStringLiteral("Confirmar"), this), "SB_Confirma");
    SB_Cancela = named(new QPushButton(QStringLiteral("Fechar"), this), "SB_Cancela");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_Confirma);
    botoes->addWidget(SB_Cancela);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Deletar);
    box->addWidget(GroupBox1);
    box->addLayout(botoes);

    connect(RG_Deletar, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_DeletarClick(); }));
    connect(SB_Confirma, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Cancela, &QPushButton::clicked, this, &QDialog::close);
}

void TF_LogSenhaDelete::RG_DeletarClick()
{
    const bool periodo = RG_Deletar->itemIndex() == PorPeriodo;
    // Going back to a single record also empties the dates, so an earlier period does not reappear
    // when the user switches again.
    if (!periodo) {
        DateEdit1->clear();
        DateEdit2->clear();
    }
    DateEdit1->setEnabled(periodo);
    DateEdit2->setEnabled(periodo);
}

void TF_LogSenhaDelete::SB_ConfirmaClick()
{
    db::Query& q = session().cad1().qyLogSen;
    if (RG_Deletar->itemIndex() == PorRegistro) {
        // The row is described by date, machine and both logins so the user can recognise it. Any
        // answer but Yes leaves the dialog open and the row in place.
        if (MD.execute(QStringLiteral("Confirma deletar o Registro: ") + QStringLiteral("\r\r") + QStringLiteral("Data IN = ")
                           + q.fieldByName(QStringLiteral("LS_DataIN")).asString() + QStringLiteral("\r")
                           + QStringLiteral("Maquina = ") + q.fieldByName(QStringLiteral("LS_Maquina")).asString()
                           + QStringLiteral("\r") + QStringLiteral("Log Windows = ")
                           + q.fieldByName(QStringLiteral("LS_LogWindows")).asString() + QStringLiteral("\r")
                           + QStringLiteral("Log Kelmora = ") + q.fieldByName(QStringLiteral("LS_LogKelmora")).asString(),
                       ui::mkConfirmation, 0, ui::Buttons::YesNo)
            != ui::mrYes)
            return;
        // A failure is cancelled by the query's own handler, which stops here.
        q.remove();
    } else {
        // ValidaPeriodo returns an empty text for a usable period. Anything else ends the dialog
        // here, before the question is asked.
        if (!ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty()) {
            close();
            return;
        }
        if (MD.execute(QStringLiteral("Confirma deletar o Período: ") + QStringLiteral("\r\r") + QStringLiteral("De ")
                           + DateEdit1->dateText() + QStringLiteral("  Até ") + DateEdit2->dateText(),
                       ui::mkConfirmation, 0, ui::Buttons::YesNo)
            != ui::mrYes)
            return;
        // A second query is used because qyLogSen must keep its SELECT and parameters for
        // ReabreLogSenha.
        db::Query& busca = session().cad1().qyBusca;
        busca.close();
        busca.SQL.clear();
        // The dates are the only condition, so logins of the period that the list's own filter
        // leaves out are deleted as well. Both ends are included: the same date twice covers one
        // day.
        busca.SQL << QStringLiteral("DELETE from S_LogSenha") << QStringLiteral("where LS_DataIN >= :ppIni")
                  << QStringLiteral("and   LS_DataIN <= :ppFim");
        busca.paramByName(QStringLiteral("ppIni")).setAsDate(DateEdit1->value());
        busca.paramByName(QStringLiteral("ppFim")).setAsDate(DateEdit2->value());
        // The commit comes after the delete, so it is not reached when execSql throws, and neither
        // are the reopening and the closing message.
        db::Transaction tx(session().connection());
        busca.execSql();
        tx.commit();
    }
    ReabreLogSenha();
    MD.execute(QStringLiteral("Processo Concluído."), ui::mkInformation, 0);
    close();
}
