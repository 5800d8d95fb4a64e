/*
 * Asks for the number of copies before a report prints, or for a preview instead, and shows the
 * default printer. The constructor builds the widgets once, FormShow refreshes the printer texts,
 * and each button handler fills RetornoPreview and RetornoCopias before done ends the dialog. The
 * caller reads the outcome from these two members, and Escape gives the same one as the cancel
 * button: zero copies.
 */
#include "U_CopiasPrint.h"

#include "platform/i18n/Translator.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

TF_CopiasPrint::TF_CopiasPrint(QWidget* owner) : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(QStringLiteral("F_CopiasPrint"));
    setWindowTitle(QStringLiteral("Impressão"));
    // No title-bar buttons: every showing ends through one of the buttons.

    auto* lbCopias = named(new QLabel(QStringLiteral("Selecione o número de cópias:"), this), "Label1");
    SpinEdit1 = named(new QSpinBox(this), "SpinEdit1");
    SpinEdit1->setRange(1, 50);
    // The count is set to 1 only here, not in FormShow, so a dialog object shown again keeps the
    // number last chosen.
    SpinEdit1->setValue(1);

    auto* lbImpressora = named(new QLabel(QStringLiteral("Impressora:"), this), "Label2");
    QFont bold = lbImpressora->font();
    bold.setBold(true);
    lbImpressora->setFont(bold);
    Label5 = named(new QLabel(this), "Label5");
    Label4 = named(new QLabel(this), "Label4");

    BB_OK = named(new QPushButton(QStringLiteral("Print"), this), "BB_OK");
    BB_OK->setToolTip(QStringLiteral("Impressão"));
    BB_OK->setDefault(true);
    BB_OK->setAutoDefault(true);
    BB_Cancela = named(new QPushButton(QStringLiteral("Cancela"), this), "BB_Cancela");
    BB_Cancela->setToolTip(QStringLiteral("Cancelar Impressão"));
    BB_Cancela->setAutoDefault(false);
    SB_Preview = named(new QToolButton(this), "SB_Preview");
    SB_Preview->setText(QStringLiteral("Preview"));
    SB_Preview->setToolTip(QStringLiteral("Visualizar Impressão"));

    auto* copias = new QHBoxLayout;
    copias->addWidget(lbCopias);
    copias->addWidget(SpinEdit1);
    auto* printer = new QFormLayout;
    printer->addRow(QStringLiteral("Tipo:"), Label5);
    printer->addRow(QStringLiteral("Onde:"), Label4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SB_Preview);
    buttons->addStretch();
    buttons->addWidget(BB_OK);
    buttons->addWidget(BB_Cancela);
    auto* box = new QVBoxLayout(this);
    box->addLayout(copias);
    box->addWidget(lbImpressora);
    box->addLayout(printer);
    box->addLayout(buttons);

    connect(BB_OK, &QPushButton::clicked, this, ui::guard([this] { BB_OKClick(); }));
    connect(BB_Cancela, &QPushButton::clicked, this, ui::guard([this] { BB_CancelaClick(); }));
    connect(SB_Preview, &QToolButton::clicked, this, ui::guard([this] { SB_PreviewClick(); }));
    registerTexts();
}

void TF_CopiasPrint::FormShow()
{
    // The platform's default printer, read now: it may have changed since the
    // last report.
    const QString nome = sys::defaultPrinterName(sys::printerOptionsFile(session().settings()));
    const QPrinterInfo printer = QPrinterInfo::printerInfo(nome);
    Label5->setText(nome);
    // A name Qt does not know yields a null printer info; the name still shows, with an empty
    // location.
    Label4->setText(printer.isNull() ? QString() : printer.location());
}

void TF_CopiasPrint::BB_OKClick()
{
    // A number still being typed in the spin edit counts.
    SpinEdit1->interpretText();
    // The marker of an earlier preview on the same object would otherwise still be there when the
    // caller reads the result of this print.
    RetornoPreview.clear();
    RetornoCopias = SpinEdit1->value();
    done(Accepted);
}

void TF_CopiasPrint::BB_CancelaClick()
{
    RetornoPreview.clear();
    RetornoCopias = 0;
    done(Rejected);
}

void TF_CopiasPrint::SB_PreviewClick()
{
    // Preview is accepted too, so the modal result and the count of 1 look like printing one copy;
    // this text tells them apart.
    RetornoPreview = QStringLiteral("Mostra o Formulario");
    RetornoCopias = 1;
    done(Accepted);
}

void TF_CopiasPrint::reject()
{
    // QDialog's done does not come back through reject, so this call cannot loop, and Escape also
    // zeroes RetornoCopias.
    BB_CancelaClick();
}
