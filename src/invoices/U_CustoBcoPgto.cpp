/*
 * Lays out a payment dialog that takes its input from the caller's fields and gives its answer
 * through EditParam. The caller fills the fields before showing the form and reads EditParam after
 * it closes; FormShow does the work between the two, and SB_Fechar merely rejects the dialog.
 */
#include "invoices/U_CustoBcoPgto.h"

#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TF_CustoBcoPgto::TF_CustoBcoPgto(QWidget* owner) : ui::Form(owner, "F_CustoBcoPgto", u"Pagamento"_s)
{
    L_Mensagem = unavailableNotice(this);
    pValorTotal = ui::named(new QLabel(this), "pValorTotal");
    EdTot = ui::named(new QLineEdit(this), "EdTot");
    Ed_DtPg = ui::named(new QLineEdit(this), "Ed_DtPg");
    EditParam = ui::named(new QLineEdit(this), "EditParam");
    // These carry values between caller and form, so they stay out of the layout.
    for (QLineEdit* e : {EdTot, Ed_DtPg, EditParam})
        e->hide();
    SB_Banco = ui::textButton(this, "SB_Banco", u"Número"_s, u"Escolher o Banco"_s);
    SB_Fechar = ui::named(new QPushButton(u"Fechar"_s, this), "SB_Fechar");

    auto* box = new QVBoxLayout(this);
    box->addWidget(L_Mensagem);
    box->addWidget(pValorTotal);
    box->addWidget(SB_Banco, 0, Qt::AlignLeft);
    box->addWidget(SB_Fechar, 0, Qt::AlignRight);
    connect(SB_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    registerTexts();
}

void TF_CustoBcoPgto::FormShow()
{
    // Runs before EditParam is overwritten below, so the record keeps the value the caller passed.
    recordUnavailable(u"TF_CustoBcoPgto"_s, {{u"Caption"_s, windowTitle()},
                                             {u"pValorTotal"_s, pValorTotal->text()},
                                             {u"EdTot"_s, EdTot->text()},
                                             {u"Ed_DtPg"_s, Ed_DtPg->text()},
                                             {u"EditParam"_s, EditParam->text()},
                                             {u"SB_Banco.enabled"_s, SB_Banco->isEnabled() ? u"True"_s : u"False"_s}});
    // Set on showing and not on closing, so whichever way the user leaves the dialog the caller
    // finds this answer.
    EditParam->setText(u"Cancela"_s);
}
