/*
 * Fills and shows the modal bank-slip dialog for the notice current in qyCobra. AbreBoleto reads
 * the notice with its process, client and Nota Fiscal, and writes them into the fields before the
 * dialog runs. The two possible amounts travel as plain text in the hidden fields EdVLAV and
 * EdVLNF: FormShow reads them to label the choice, and RG_ValorClick reads them again on a switch,
 * rewriting the amount and the late-payment instruction together. The helpers in namespace boleto
 * hold the rounding and the wording, so the opening state and a later switch come out alike.
 */
#include "billing/U_BoletoEmissao.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace boleto {

// Both the notice total and the Nota Fiscal total go through here before they are stored in the
// dialog. With halves going to the even cent, 0.125 becomes 0.12 and 0.375 becomes 0.38.
double valorBoleto(double valor)
{
    return text::roundHalfEven(valor, 2);
}

// The result is not rounded here; the two-decimal format in instrucaoAtraso does that. An amount
// of 1000.00 gives 3.30 a day, and 1234.56 gives 4.074048, which is shown with two decimals as
// 4.07.
double encargoDiario(double valor)
{
    return valor * 0.33 / 100;
}

QString textoValor(double valor)
{
    return text::formatFloat(u" #,##0.00"_s, valor);
}

// Takes the document amount, not the charge: the charge is worked out here. Callers must therefore
// pass the same value they show in Ed_Valor, or the slip would state a charge for another amount.
QString instrucaoAtraso(double valor, const QString& sigla)
{
    return Tr(u"Encargos por dia de atraso"_s) + u"  "_s + sigla + u"  "_s
           + text::formatFloat(u"#,##0.00"_s, encargoDiario(valor));
}

} // namespace boleto

namespace {

QLineEdit* campo(QWidget* pai, const char* nome, bool somenteLeitura)
{
    auto* e = named(new QLineEdit(pai), nome);
    e->setReadOnly(somenteLeitura);
    return e;
}

// A plain number as text, read back exactly.
QString numero(double v)
{
    return QString::number(v, 'f', 2);
}

// font() hands back the widget's font to copy, so the changed copy has to be set again to take
// effect.
void negrito(QWidget* w, bool sim)
{
    QFont f = w->font();
    f.setBold(sim);
    w->setFont(f);
}

} // namespace

TF_BoletoEmissao::TF_BoletoEmissao(QWidget* owner) : ui::Form(owner, "F_BoletoEmissao", u"Boleto Bancario"_s)
{
    GB_House = named(new QGroupBox(u"House"_s, this), "GB_House");
    L_House = named(new QLabel(GB_House), "L_House");
    (new QHBoxLayout(GB_House))->addWidget(L_House);
    GB_Cobra = named(new QGroupBox(u"Cobrança"_s, this), "GB_Cobra");
    L_Cobra = named(new QLabel(GB_Cobra), "L_Cobra");
    (new QHBoxLayout(GB_Cobra))->addWidget(L_Cobra);

    Ed_Local = campo(this, "Ed_Local", true);
    Ed_Vencto = campo(this, "Ed_Vencto", true);
    Ed_DtDoc = campo(this, "Ed_DtDoc", true);
    Ed_NrDoc = campo(this, "Ed_NrDoc", true);
    Ed_Valor = campo(this, "Ed_Valor", true);
    L_MdLoc = named(new QLabel(this), "L_MdLoc");
    Ed_Instr1 = campo(this, "Ed_Instr1", false);
    Ed_Instr2 = campo(this, "Ed_Instr2", false);
    Ed_Instr3 = campo(this, "Ed_Instr3", false);
    Ed_Instr4 = campo(this, "Ed_Instr4", false);
    Ed_Saca1 = campo(this, "Ed_Saca1", false);
    Ed_Saca2 = campo(this, "Ed_Saca2", false);
    Ed_Saca3 = campo(this, "Ed_Saca3", false);
    // The two items start without text because their labels carry amounts; FormShow writes them
    // once the hidden fields are filled. Item 0 is the notice's amount and item 1 the Nota
    // Fiscal's, an order RG_ValorClick depends on.
    RG_Valor = new ui::RadioGroup(u"RG_Valor"_s, QString(), {QString(), QString()}, 1, this);
    RG_Valor->setItemIndex(0);
    RG_Banco = new ui::RadioGroup(u"RG_Banco"_s, u"Formulário"_s, {}, 1, this);
    // EdVLAV and EdVLNF are never shown: they carry the unformatted amounts from AbreBoleto to the
    // handlers.
    EdVLAV = campo(this, "EdVLAV", true);
    EdVLAV->hide();
    EdVLNF = campo(this, "EdVLNF", true);
    EdVLNF->hide();
    EdPortaPrint = campo(this, "EdPortaPrint", true);
    EdPortaPrint->hide();
    SB_Confirma = named(new QPushButton(u"Confirmar"_s, this), "SB_Confirma");
    SB_Cancela = named(new QPushButton(u"Cancelar"_s, this), "SB_Cancela");

    auto* valor = new QHBoxLayout;
    valor->addWidget(L_MdLoc);
    valor->addWidget(Ed_Valor, 1);
    auto* form = new QFormLayout;
    form->addRow(u"Local de Pagamento"_s, Ed_Local);
    form->addRow(u"Vencimento"_s, Ed_Vencto);
    form->addRow(u"Data Documento"_s, Ed_DtDoc);
    form->addRow(u"Número Documento"_s, Ed_NrDoc);
    form->addRow(u"Valor Documento"_s, valor);
    form->addRow(u"Instrução"_s, Ed_Instr1);
    form->addRow(QString(), Ed_Instr2);
    form->addRow(QString(), Ed_Instr3);
    form->addRow(QString(), Ed_Instr4);
    form->addRow(u"Sacado"_s, Ed_Saca1);
    form->addRow(QString(), Ed_Saca2);
    form->addRow(QString(), Ed_Saca3);

    auto* topo = new QHBoxLayout;
    topo->addWidget(GB_House);
    topo->addWidget(GB_Cobra);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_Confirma);
    botoes->addWidget(SB_Cancela);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addLayout(form);
    box->addWidget(RG_Valor);
    box->addWidget(RG_Banco);
    box->addLayout(botoes);

    connect(RG_Valor, &ui::RadioGroup::itemClicked, this, ui::guard([this](int i) { RG_ValorClick(i); }));
    connect(SB_Confirma, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Cancela, &QPushButton::clicked, this, ui::guard([this] { SB_CancelaClick(); }));
    registerTexts();
}

// Relies on AbreBoleto having filled EdVLAV and EdVLNF before showModal. An empty field would read
// as 0 and be treated as no amount.
void TF_BoletoEmissao::FormShow()
{
    const double aviso = EdVLAV->text().toDouble();
    const double nf = EdVLNF->text().toDouble();
    // Both amounts are compared as whole cents, so a floating-point residue below a cent does not
    // count as an amount.
    if (text::toCents(aviso) != 0) {
        RG_Valor->item(0)->setText(Tr(u"COBRANÇA"_s) + u": "_s + boleto::textoValor(aviso));
        negrito(RG_Valor->item(0), true);
        negrito(RG_Valor->item(1), false);
    }
    if (text::toCents(nf) != 0)
        RG_Valor->item(1)->setText(text::capitals(Tr(u"Nota Fiscal"_s)) + u": "_s + boleto::textoValor(nf));
    else
        RG_Valor->setEnabled(false); // no choice without a Nota Fiscal
    RG_Banco->setFocus();
}

// Item 1 takes the Nota Fiscal amount, any other the notice's. The expression 1 - item names the
// other button, so the group must keep exactly two items. The instruction is rewritten along with
// the amount because the charge depends on it: going from 1000.00 to 1200.00 takes the charge from
// 3.30 to 3.96. Text the user typed in Ed_Instr1 is replaced.
void TF_BoletoEmissao::RG_ValorClick(int item)
{
    const double valor = (item == 1 ? EdVLNF : EdVLAV)->text().toDouble();
    negrito(RG_Valor->item(item), true);
    negrito(RG_Valor->item(1 - item), false);
    Ed_Valor->setText(boleto::textoValor(valor));
    negrito(Ed_Valor, true);
    Ed_Instr1->setText(boleto::instrucaoAtraso(valor, session().constantes().EdLocSigla));
    negrito(Ed_Instr1, true);
}

void TF_BoletoEmissao::SB_ConfirmaClick()
{
    RG_Banco->setFocus();
    EdPortaPrint->setText(u"LPT1:"_s);
    // No slip form is installed, so no confirmation goes further.
    if (RG_Banco->itemIndex() < 0)
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Formulário"_s), ui::mkInformation, PegaIdioma());
}

void TF_BoletoEmissao::SB_CancelaClick()
{
    reject();
}

void AbreBoleto(QWidget* owner)
{
    db::Query& cobra = session().serv().qyCobra;
    const TF_Constantes& c = session().constantes();
    const double total = boleto::valorBoleto(db::currentFloat(cobra, u"Cob_ValorTotal"_s));
    db::Connection& conn = session().connection();
    // The notice's Nota Fiscal is the one issued for it (NF_CodServico, as the
    // notice's list joins it) unless the notice names one itself.
    const int codigoNF = db::currentValue(cobra, u"Cob_NotaFiscalCod"_s).toInt();
    // A Nota Fiscal total of zero makes FormShow disable the choice, which leaves the notice's own
    // amount in force.
    const double nf = boleto::valorBoleto(
        (codigoNF > 0 ? conn.scalar(u"SELECT NF_Total from NFGeral\nwhere NF_Codigo = :pp1"_s, {{u"pp1"_s, codigoNF}})
                      : conn.scalar(u"SELECT NF_Total from NFGeral\nwhere NF_CodServico = :pp1"_s,
                                    {{u"pp1"_s, db::currentValue(cobra, u"Cob_Codigo"_s).toInt()}}))
            .toDouble());

    TF_BoletoEmissao f(owner);
    f.L_MdLoc->setText(c.EdLocSigla);
    db::Query serv(&conn);
    serv.SQL = QStringList{u"SELECT Sv_Referencia, Sv_FilialNome, Sv_ClienteCod from S_Servico"_s,
                           u"where Sv_Codigo = :pp1"_s};
    // The process is the one the notice names in Cob_CodServico, not the one current in qyServ.
    serv.paramByName(u"pp1"_s).setAsInteger(db::currentValue(cobra, u"Cob_CodServico"_s).toInt());
    serv.open();
    f.L_House->setText(serv.fieldByName(u"Sv_Referencia"_s).asString());
    f.Ed_Local->setText(serv.fieldByName(u"Sv_FilialNome"_s).asString());
    // Kept in a variable because the query closes on the next line and the client lookup below
    // still needs the code.
    const int cliente = serv.fieldByName(u"Sv_ClienteCod"_s).asInteger();
    serv.close();
    f.L_Cobra->setText(db::currentText(cobra, u"Cob_Numero"_s));
    f.Ed_Vencto->setText(text::formatDate(db::currentValue(cobra, u"Cob_Vencimento"_s).toDate()));
    f.Ed_DtDoc->setText(text::formatDate(db::currentValue(cobra, u"Cob_DataEmissao"_s).toDate()));
    f.Ed_NrDoc->setText(db::currentText(cobra, u"Cob_Numero"_s));
    f.Ed_Valor->setText(boleto::textoValor(total));
    // The hidden copies use numero, not textoValor, because the formatted text could not be parsed
    // back into a number.
    f.EdVLAV->setText(numero(total));
    f.EdVLNF->setText(numero(nf));
    // Matches RG_Valor's starting item 0, so amount and instruction agree before the user has
    // clicked anything.
    f.Ed_Instr1->setText(boleto::instrucaoAtraso(total, c.EdLocSigla));
    for (QLineEdit* e : {f.Ed_Instr2, f.Ed_Instr3, f.Ed_Instr4})
        e->clear();

    db::Query cli(&conn);
    cli.SQL = QStringList{u"SELECT Cl_Codigo, Cl_Nome, Cl_End,"_s, u"Cl_Cid, Cl_Est, Cl_Cgc from Cliente"_s,
                          u"Where Cl_Codigo = :ppCli"_s};
    cli.paramByName(u"ppCli"_s).setAsInteger(cliente);
    cli.open();
    // Without a client row the payer lines stay empty and the dialog still opens; the user can
    // type them, since these fields are editable.
    if (!cli.eof()) {
        f.Ed_Saca1->setText(TiraAcentos(cli.fieldByName(u"Cl_Nome"_s).asString()));
        f.Ed_Saca2->setText(TiraAcentos(cli.fieldByName(u"Cl_End"_s).asString()));
        // Builds city, state and tax number in one line, such as "Santos - SP - CNPJ: " followed
        // by the number. A number that is blank or only spaces leaves out the label as well.
        QString linha = TiraAcentos(cli.fieldByName(u"Cl_Cid"_s).asString()) + u" - "_s
                        + cli.fieldByName(u"Cl_Est"_s).asString() + u" - "_s;
        const QString cgc = cli.fieldByName(u"Cl_Cgc"_s).asString();
        if (!cgc.trimmed().isEmpty())
            linha += u"CNPJ: "_s + cgc;
        f.Ed_Saca3->setText(linha);
    }
    cli.close();
    ui::showModal(f);
}
