/*
 * Asks for a payment rate and date but confirms neither: its one button rejects, and showing it
 * records the fields' contents and sets the hidden result to "abort".
 */
#include "billing/U_CustoTxPgto.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TF_CustoTxPgto::TF_CustoTxPgto(QWidget* owner) : ui::Form(owner, "F_CustoTxPgto", u"Taxa e Data"_s)
{
    L_Mensagem = unavailableNotice(this);
    Label3 = ui::named(new QLabel(u"Taxa"_s, this), "Label3");
    Edit1 = ui::named(new QLineEdit(this), "Edit1");
    DateEdit1 = ui::named(new ui::DateEdit(this), "DateEdit1");
    DateEdit1->clear();
    EditParam = ui::named(new QLineEdit(u"EditParam"_s, this), "EditParam");
    EditParam->hide();
    SB_Cancelar = ui::named(new QPushButton(u"Cancelar"_s, this), "SB_Cancelar");

    auto* linha = new QHBoxLayout;
    linha->addWidget(Label3);
    linha->addWidget(Edit1);
    linha->addWidget(DateEdit1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(L_Mensagem);
    box->addLayout(linha);
    box->addWidget(SB_Cancelar, 0, Qt::AlignRight);
    connect(SB_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    registerTexts();
}

void TF_CustoTxPgto::FormShow()
{
    // The texts are taken at this moment, so a caller has to fill the fields before showing the
    // dialog.
    recordUnavailable(u"TF_CustoTxPgto"_s, {{u"Edit1"_s, Edit1->text()},
                                            {u"DateEdit1"_s, DateEdit1->dateText()},
                                            {u"Label3"_s, Label3->text()}});
    // Written already on showing, over the starting text "EditParam", so the result reads "abort"
    // however the dialog is closed.
    EditParam->setText(u"abort"_s);
}
