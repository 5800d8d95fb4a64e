/*
 * Builds the dialog that asks for a port before a Nota Fiscal is printed and hands the answer to a
 * TF_EndFuncoes object, which holds the print routine. Showing the form opens the print setup,
 * whose result fills the second and third port choices and EdPorta; a click on a choice overwrites
 * EdPorta. Confirming reads the port from EdPorta alone, copies it with the hidden boxes into the
 * routine holder, and closes the dialog as accepted. A caller therefore has to fill the hidden
 * boxes before the user confirms.
 */
#include "billing/U_NF_Impressao.h"

#include "company/U_EndFuncoes.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// The box has a parent but is put in no layout, so it must be hidden or it would be drawn over the
// form's corner. It serves only to carry text from the caller to the print routine.
QLineEdit* oculta(QWidget* pai, const char* nome, const QString& texto = {})
{
    auto* e = named(new QLineEdit(texto, pai), nome);
    e->hide();
    return e;
}

// Where the chosen printer's jobs go: the file of a print to file, else the
// location the print system gives, else the printer itself.
QString dispositivo(const QPrinter& printer)
{
    // The order decides the result: with a print to file the file name wins even when the printer
    // also has a location, and the printer's name is used only when both others are empty.
    if (!printer.outputFileName().isEmpty())
        return printer.outputFileName();
    const QString local = QPrinterInfo::printerInfo(printer.printerName()).location();
    return local.isEmpty() ? printer.printerName() : local;
}

} // namespace

TF_NF_Impressao::TF_NF_Impressao(QWidget* owner) : ui::Form(owner, "F_NF_Impressao", u"Impressão Nota Fiscal"_s)
{
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"Nota Fiscal Número:"_s, this));
    L_NrNF = named(new QLabel(this), "L_NrNF");
    topo->addWidget(L_NrNF, 1);

    EdPorta = named(new QLineEdit(u"LPT1:"_s, this), "EdPorta");
    RG_Porta = new ui::RadioGroup(u"RG_Porta"_s, u"Escolher Porta:"_s, {u"LPT1:"_s, u"-"_s, u"-"_s}, 1, this);
    // The first choice and the starting text of EdPorta are both "LPT1:", so the two agree before
    // any click. The click handler is connected further down and plays no part here.
    RG_Porta->setItemIndex(0);
    auto* porta = new QFormLayout;
    porta->addRow(u"Porta:"_s, EdPorta);

    EdQt = oculta(this, "EdQt");
    EdTipo = oculta(this, "EdTipo");
    EdFilial = oculta(this, "EdFilial");
    L_Bairro = named(new QLabel(this), "L_Bairro");
    L_Bairro->hide();
    L_CEP = named(new QLabel(this), "L_CEP");
    L_CEP->hide();
    E_Fone = oculta(this, "E_Fone", u"Fono"_s);
    E_RefMaster = oculta(this, "E_RefMaster", u"Ref Master"_s);
    E_Master = oculta(this, "E_Master", u"Master"_s);
    E_House = oculta(this, "E_House", u"(H)"_s);
    E_Navio = oculta(this, "E_Navio", u"Nave/Linea"_s);
    E_ETA = oculta(this, "E_ETA", u"ETA"_s);
    E_NrVol = oculta(this, "E_NrVol", u"Nr Bultos"_s);
    // A box that no caller fills keeps its starting caption, and confirming hands that on: an
    // untouched E_Peso gives "Kilos".
    E_Peso = oculta(this, "E_Peso", u"Kilos"_s);
    E_Shipper = oculta(this, "E_Shipper", u"Shipper"_s);
    E_Cnee = oculta(this, "E_Cnee", u"Consignatario"_s);
    E_RefCli = oculta(this, "E_RefCli", u"Ref. Cliente"_s);
    E_Cuba = oculta(this, "E_Cuba", u"Cuba"_s);
    E_Orig = oculta(this, "E_Orig", u"Origem"_s);
    E_Dest = oculta(this, "E_Dest", u"Destino"_s);
    E_Receipt = oculta(this, "E_Receipt", u"Receipt"_s);
    E_TipoCarga = oculta(this, "E_TipoCarga", u"Tipo Carga"_s);
    E_FinalDest = oculta(this, "E_FinalDest", u"Final Destino"_s);
    M_Cntr = named(new QPlainTextEdit(this), "M_Cntr");
    M_Cntr->hide();

    SB_Setup = named(new QToolButton(this), "SB_Setup");
    SB_Setup->setText(u"Setup"_s);
    BB_Confirma = named(new QPushButton(u"Confirma"_s, this), "BB_Confirma");
    BB_Confirma->setToolTip(u"Confirmar"_s);
    SB_Cancela = named(new QPushButton(u"Cancela"_s, this), "SB_Cancela");
    SB_Cancela->setToolTip(u"Fechar"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Setup);
    botoes->addStretch();
    botoes->addWidget(BB_Confirma);
    botoes->addWidget(SB_Cancela);

    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addLayout(porta);
    box->addWidget(RG_Porta);
    box->addWidget(new QLabel(u"Confirma Impressão de Nota Fiscal ?"_s, this));
    box->addWidget(ProgressBar1);
    box->addLayout(botoes);

    connect(SB_Setup, &QToolButton::clicked, this, ui::guard([this] { SB_SetupClick(); }));
    connect(RG_Porta, &ui::RadioGroup::itemClicked, this, ui::guard([this](int i) { RG_PortaClick(i); }));
    connect(BB_Confirma, &QPushButton::clicked, this, ui::guard([this] { BB_ConfirmaClick(); }));
    connect(SB_Cancela, &QPushButton::clicked, this, ui::guard([this] { SB_CancelaClick(); }));
    registerTexts();
}

// Cancelling the setup that opens here leaves the dialog usable with "LPT1:" as its port.
void TF_NF_Impressao::FormShow()
{
    SB_SetupClick();
}

void TF_NF_Impressao::SB_SetupClick()
{
    // A printer of its own: the user's default stays as it was.
    QPrinter printer;
    QPrintDialog dialogo(&printer, this);
    dialogo.setObjectName(u"PrintDialog1"_s);
    if (ui::showModal(dialogo) != QDialog::Accepted)
        return;
    // The name and the device can be the same text, as dispositivo falls back to the printer's
    // name. Nothing is changed before the setup is accepted, so a cancelled one keeps the earlier
    // choices.
    RG_Porta->item(1)->setText(printer.printerName());
    const QString porta = dispositivo(printer);
    RG_Porta->item(2)->setText(porta);
    RG_Porta->setItemIndex(2);
    // The field is written directly, so the port does not depend on whether selecting an item from
    // code raises itemClicked.
    EdPorta->setText(porta);
    activateWindow();
}

void TF_NF_Impressao::RG_PortaClick(int item)
{
    EdPorta->setText(RG_Porta->itemText(item));
}

void TF_NF_Impressao::BB_ConfirmaClick()
{
    if (EdPorta->text().isEmpty()) {
        MD.execute(u"Necessário Porta."_s, ui::mkInformation, 0);
        return;
    }
    BB_Confirma->setEnabled(false);
    SB_Cancela->setEnabled(false);
    // An empty or non-numeric EdQt converts to 0 and is raised to 1, while "3" gives a range of 0
    // to 3. A range of 0 to 0 would turn the bar into Qt's busy indicator.
    ProgressBar1->setRange(0, qMax(1, EdQt->text().toInt()));
    ProgressBar1->setValue(0);
    {
        // The holder lives only in this block. All its fields must be filled before
        // RotinaImpressaoNF is called, and it is gone before the dialog closes.
        TF_EndFuncoes f(this);
        f.EdTipoNF->clear();
        f.EditBairro->setText(L_Bairro->text());
        f.EditCEP->setText(L_CEP->text());
        f.EdPortaPrint->setText(EdPorta->text());
        f.EdNFNomeFilial->setText(EdFilial->text());
        // Each pair is source first, target second; a new shipment box needs a pair here to reach
        // the routine.
        const std::pair<QLineEdit*, QLineEdit*> copias[] = {
            {E_RefCli, f.E_RefCli},   {E_Fone, f.E_Fone},   {E_RefMaster, f.E_RefMaster}, {E_Master, f.E_Master},
            {E_House, f.E_House},     {E_Navio, f.E_Navio}, {E_ETA, f.E_ETA},             {E_NrVol, f.E_NrVol},
            {E_Peso, f.E_Peso},       {E_Shipper, f.E_Shipper}, {E_Cnee, f.E_Cnee},       {E_Cuba, f.E_Cuba},
            {E_Receipt, f.E_Receipt}, {E_Orig, f.E_Orig},   {E_Dest, f.E_Dest}};
        for (const auto& [de, para] : copias)
            para->setText(de->text());
        f.M_Cntr->setPlainText(M_Cntr->toPlainText());
        ProgressBar1->setValue(1);
        f.RotinaImpressaoNF();
        // Counted after the routine returns, so a call that ends in an exception is not included.
        ++Impressoes;
        ProgressBar1->setValue(0);
    }
    BB_Confirma->setEnabled(true);
    SB_Cancela->setEnabled(true);
    accept();
}

// Leaves without calling the print routine, so Impressoes stays as it was and the caller sees a
// rejected dialog.
void TF_NF_Impressao::SB_CancelaClick()
{
    reject();
}
