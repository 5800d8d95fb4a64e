/*
 * Asks for one payment rate and one payment date, and closes as confirmed once both pass. The
 * constructor builds the controls, FormShow puts the captions in the session's language, and the
 * confirm handler checks the rate, then the date, then the bank rule for that date, stopping at
 * the first failure. The outcome is left in EditParam and the values stay as text in the edit
 * boxes.
 */
#include "custo/U_CustoTxPgto.h"

#include "platform/ui/AmountTyping.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "platform/text/Format.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Tells only whether the text is a number; the sign is checked by SB_ConfirmarClick.
bool LeTaxaDigitada(const QString& texto, double* taxa)
{
    return text::readTypedRate(texto, taxa) == text::AmountTyped::Amount;
}

TF_CustoTxPgto::TF_CustoTxPgto(QWidget* owner) : ui::Form(owner, "F_CustoTxPgto", u"Taxa e Data"_s)
{
    L_Titulo = ui::named(new QLabel(u"DATA E TAXA DO PAGAMENTO"_s, this), "L_Titulo");
    GB_Digite = ui::named(new QGroupBox(u"Taxa para Pagamento"_s, this), "GB_Digite");
    GB_Data = ui::named(new QGroupBox(u"Data Pagamento"_s, this), "GB_Data");
    Label3 = ui::named(new QLabel(u"Taxa"_s, GB_Digite), "Label3");
    Edit1 = ui::named(new QLineEdit(GB_Digite), "Edit1");
    ui::typesAmounts(Edit1);
    DateEdit1 = ui::named(new ui::DateEdit(GB_Data), "DateEdit1");
    DateEdit1->clear();
    // Starts with a text that is neither result. In this class just the two button handlers write
    // one, so a caller should test for "OK", not for the absence of "abort".
    EditParam = ui::named(new QLineEdit(u"EditParam"_s, this), "EditParam");
    EditParam->hide();
    SB_Confirmar = ui::named(new QPushButton(u"Confirmar"_s, this), "SB_Confirmar");
    SB_Cancelar = ui::named(new QPushButton(u"Cancelar"_s, this), "SB_Cancelar");

    auto* taxa = new QHBoxLayout(GB_Digite);
    taxa->addWidget(Label3);
    taxa->addWidget(Edit1);
    (new QHBoxLayout(GB_Data))->addWidget(DateEdit1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_Confirmar);
    botoes->addWidget(SB_Cancelar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(L_Titulo);
    box->addWidget(GB_Digite);
    box->addWidget(GB_Data);
    box->addLayout(botoes);
    connect(SB_Confirmar, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmarClick(); }));
    connect(SB_Cancelar, &QPushButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    registerTexts();
}

// Label3 and the text of Edit1 are not touched here, so what the caller put in them before showing
// survives.
void TF_CustoTxPgto::FormShow()
{
    setWindowTitle(Tr(u"Taxa"_s) + u" "_s + Tr(u"e"_s) + u" "_s + Tr(u"Data"_s));
    GB_Data->setTitle(Tr(u"Data"_s) + u" "_s + Tr(u"Pagamento"_s));
    L_Titulo->setText(Tr(u"DATA E TAXA DO PAGAMENTO"_s));
    GB_Digite->setTitle(Tr(u"Taxa"_s) + u" "_s + Tr(u"Para"_s).toLower() + u" "_s + Tr(u"Pagamento"_s));
    Edit1->setFocus();
}

void TF_CustoTxPgto::SB_ConfirmarClick()
{
    double taxa = 0;
    // A rate of 0 or below pays nothing sensible: refused like an unreadable one.
    if (!LeTaxaDigitada(Edit1->text(), &taxa) || !(taxa > 0)) {
        // The text is read a second time, with no target for the number, just to learn which kind
        // of failure the hint has to explain.
        MD.execute(Tr(u"Taxa"_s) + u" "_s + Tr(u"inválida"_s) + u". "_s
                       + ui::typedAmountHint(text::readTypedRate(Edit1->text(), nullptr), -1, Edit1->text()),
                   ui::mkError, PegaIdioma());
        return;
    }
    const QDate data = text::parseDate(DateEdit1->dateText());
    if (!data.isValid()) {
        MD.execute(Tr(u"Data inválida."_s), ui::mkError, PegaIdioma());
        return;
    }
    TF_FuncaoRotina rotina(this);
    if (!rotina.ValidaDataBanco(data))
        return;
    // The parsed number is dropped: the caller gets the text of Edit1 and must read it again. The
    // result is set before accept(), so code that reacts to the closing already finds it.
    EditParam->setText(u"OK"_s);
    accept();
}

void TF_CustoTxPgto::SB_CancelarClick()
{
    EditParam->setText(u"abort"_s);
    reject();
}
