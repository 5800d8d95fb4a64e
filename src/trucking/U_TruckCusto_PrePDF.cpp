/*
 * Lets the user choose which costs of a trucking master go on paper, then fills and prints the
 * sheet. Showing the form resets it to the first view, and each click on an option re-arms the
 * period controls, so dates can be typed only for a payment period. On confirm, a new report gets
 * its header from the current master row, then its lines from the fourteen slots of the cost row
 * and from the concept rows. Both sources are reduced to the same line record and pass through one
 * filter. The form works on the session's shared queries, so these must already stand on the
 * wanted master.
 */
#include "trucking/U_TruckCusto_PrePDF.h"

#include "calendar/U_Periodo.h"
#include "documents/Documents.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/text/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckCusto_PDF.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

const QString kValor = u"###,###,##0.00"_s;

QString custoTexto(db::Query& q, const QString& coluna)
{
    return q.fieldByName(coluna).asString();
}

// An empty or invalid date gives an empty text, so the label beside its caption stays blank.
QString custoData(db::Query& q, const QString& coluna)
{
    const QDate d = q.fieldByName(coluna).asDate();
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

} // namespace

TF_TruckCusto_PrePDF::TF_TruckCusto_PrePDF(QWidget* owner)
    : ui::Form(owner, "F_TruckCusto_PrePDF", u"Opções Impressão"_s)
{
    // The four captions start empty because FormShow composes them from translated words.
    RG_Opcao = new ui::RadioGroup(u"RG_Opcao"_s, u"Opções"_s, {QString(), QString(), QString(), QString()}, 1, this);
    RG_Todos = new ui::RadioGroup(u"RG_Todos"_s, u"Impressão"_s, {u"Todos"_s, u"Período"_s}, 2, this);
    GB_Data = named(new QGroupBox(u"Data"_s, this), "GB_Data");
    Label1 = named(new QLabel(u"De:"_s, GB_Data), "Label1");
    Label2 = named(new QLabel(u"Até:"_s, GB_Data), "Label2");
    DateEdit1 = named(new ui::DateEdit(GB_Data), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(GB_Data), "DateEdit2");
    auto* datas = new QGridLayout(GB_Data);
    datas->addWidget(Label1, 0, 0);
    datas->addWidget(DateEdit1, 0, 1);
    datas->addWidget(Label2, 1, 0);
    datas->addWidget(DateEdit2, 1, 1);

    Panel1 = named(new QWidget(this), "Panel1");
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Confirma = ui::textButton(Panel1, "SB_Confirma", u"Confirma"_s, u"Confirma"_s);
    SB_Cancela = ui::textButton(Panel1, "SB_Cancela", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout(Panel1);
    botoes->addWidget(SB_Confirma);
    botoes->addStretch();
    botoes->addWidget(SB_Cancela);

    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Opcao);
    box->addWidget(RG_Todos);
    box->addWidget(GB_Data);
    box->addWidget(Panel1);

    connect(RG_Opcao, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_OpcaoClick(); }));
    connect(RG_Todos, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_TodosClick(); }));
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Cancela, &QToolButton::clicked, this, [this] { close(); });
    registerTexts();
}

void TF_TruckCusto_PrePDF::FormShow()
{
    setWindowTitle(Tr(u"Opções"_s) + u" "_s + Tr(u"Impressão"_s));
    const QString sem = Tr(u"Sem"_s).toLower();
    const QString semPagamento = u"  ("_s + sem + u" "_s + Tr(u"Pagamento"_s) + u")"_s;
    // The positions must follow the option constants, since the item index is compared with them
    // in LinhaSelecionada and in the click handlers.
    const QString itens[] = {Tr(u"Tela"_s) + u" "_s + Tr(u"Atual"_s), Tr(u"Solicitar"_s) + semPagamento,
                             Tr(u"Aprovado"_s) + semPagamento, Tr(u"Pagamento"_s)};
    for (int i = 0; i < 4; ++i)
        RG_Opcao->item(i)->setText(itens[i]);
    RG_Opcao->setItemIndex(TelaAtual);
    // Called directly, so the period controls match the option just set even if no click took
    // place.
    RG_OpcaoClick();
    Panel1->setFocus();
}

void TF_TruckCusto_PrePDF::RG_OpcaoClick()
{
    RG_Todos->setItemIndex(0);
    RG_Todos->setEnabled(false);
    for (ui::DateEdit* d : {DateEdit1, DateEdit2}) {
        d->clear();
        d->setEnabled(false);
    }
    Label1->setEnabled(false);
    Label2->setEnabled(false);
    GB_Data->setTitle(Tr(u"Data"_s));
    if (RG_Opcao->itemIndex() == Pagamento) {
        GB_Data->setTitle(Tr(u"Data"_s) + u" "_s + Tr(u"Pagamento"_s));
        RG_Todos->setEnabled(true);
    }
}

void TF_TruckCusto_PrePDF::RG_TodosClick()
{
    const bool periodo = RG_Todos->itemIndex() == 1;
    for (ui::DateEdit* d : {DateEdit1, DateEdit2}) {
        d->clear();
        d->setEnabled(periodo);
    }
    Label1->setEnabled(periodo);
    Label2->setEnabled(periodo);
}

void TF_TruckCusto_PrePDF::SB_ConfirmaClick()
{
    // The dates are checked only when they will filter. A non-empty answer from ValidaPeriodo
    // leaves the form open for correction.
    if (RG_Opcao->itemIndex() == Pagamento && RG_Todos->itemIndex() == 1 &&
        !ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty())
        return;
    TF_TruckCusto_PDF pdf;
    // Printing depends on the fill succeeding, but the form closes in either case.
    if (documents::fill([&] { MontaRelatorio(pdf); }))
        documents::printCopies(pdf.RLReport1, this);
    close();
}

void TF_TruckCusto_PrePDF::MontaRelatorio(TF_TruckCusto_PDF& pdf)
{
    // The columns must all start empty, because a cost is held together only by having the same
    // line number in the seven memos.
    for (report::Memo* m :
         {pdf.RLM_Taxa, pdf.RLM_Valor, pdf.RLM_Moeda, pdf.RLM_PpCc, pdf.RLM_Status, pdf.RLM_Forne, pdf.RLM_PgVl})
        m->clear();
    PreencheCabecalho(pdf);
    PreencheLinhas(pdf);
}

void TF_TruckCusto_PrePDF::PreencheCabecalho(TF_TruckCusto_PDF& pdf)
{
    pdf.RL_Titulo->text = Tr(u"CUSTOS"_s) + u" TRUCK"_s;
    // Paid amounts carry no currency on their lines, so the column title names the local one.
    pdf.RL_PgVl->text = Tr(u"Pgto"_s) + u" "_s + Tr(u"Valor"_s) + u" ("_s + session().constantes().EdLocSigla + u")"_s;
    // The tax number on the third line.
    pdf.Cabecalho.fill(u"CNPJ"_s);
    db::Query& m = session().truck().qyMaster;
    pdf.RLL_Ref->text = custoTexto(m, u"Mat_RefMaster"_s);
    pdf.RLL_NrDoc->text = custoTexto(m, u"Mat_NrMaster"_s);
    pdf.RLL_Inclu->text = custoData(m, u"Mat_InclusaoDt"_s);
    pdf.RLL_Porto->text = custoTexto(m, u"Mat_OriPortoNome"_s);
    pdf.RLL_Term->text = custoTexto(m, u"Mat_OriTermNome"_s);
    pdf.RLL_DLCarga->text = custoData(m, u"Mat_DLCargaDt"_s);
    pdf.RLL_DLDocs->text = custoData(m, u"Mat_DLDocDt"_s);
    pdf.RLL_Transp->text = custoTexto(m, u"Mat_OriTranspNome"_s);
}

void TF_TruckCusto_PrePDF::PreencheLinhas(TF_TruckCusto_PDF& pdf)
{
    TDM_Truck& truck = session().truck();
    db::Query& s = truck.qyCusMas;
    // Without a cost row the slots are skipped, yet the concept rows below are still read.
    if (s.active() && !s.eof()) {
        for (int n = 1; n <= 14; ++n) {
            // Field names are built from the slot number: slot 3 reads Cum_Tx3Nome, Cum_Tx3VlrOri
            // and so on.
            const QString p = u"Cum_Tx"_s + QString::number(n);
            LinhaCusto l;
            l.nome = s.fieldByName(p + u"Nome"_s).asString();
            l.valor = s.fieldByName(p + u"VlrOri"_s).asFloat();
            l.sigla = PegaSiglaMoeda(s.fieldByName(p + u"Md"_s).asInteger());
            l.lado = s.fieldByName(p + u"Pgto"_s).asString();
            l.status = s.fieldByName(p + u"Status"_s).asString();
            l.fornecedor = s.fieldByName(p + u"FoNom"_s).asString();
            l.pagamento = s.fieldByName(p + u"PgtoDt"_s).asDate();
            l.pago = s.fieldByName(p + u"Reais"_s).asFloat();
            // A slot with value zero is left out even when it has a name or a supplier; a negative
            // value is kept.
            if (l.valor != 0)
                AdicionaLinha(pdf, l);
        }
    }
    db::Query& r = truck.qyCusMasNew;
    if (!r.active())
        return;
    // This walks the shared query itself and leaves it past its last row, so its current row is
    // lost to whoever uses it next.
    for (r.first(); !r.eof(); r.next()) {
        LinhaCusto l;
        l.nome = r.fieldByName(u"Cmn_Nome"_s).asString();
        l.valor = r.fieldByName(u"Cmn_Valor"_s).asFloat();
        l.sigla = PegaSiglaMoeda(r.fieldByName(u"Cmn_Moeda"_s).asInteger());
        l.lado = r.fieldByName(u"Cmn_PpCc"_s).asString();
        l.status = r.fieldByName(u"Cmn_Status"_s).asString();
        l.fornecedor = r.fieldByName(u"Cmn_ForneNome"_s).asString();
        l.pagamento = r.fieldByName(u"Cmn_PgtoData"_s).asDate();
        l.pago = r.fieldByName(u"Cmn_PgtoValor"_s).asFloat();
        if (l.valor != 0)
            AdicionaLinha(pdf, l);
    }
}

// Answers "sim" or "nao", which AdicionaLinha compares literally. A valid payment date is what
// counts as paid, not the amount. An "APROVADO" line without a date appears under Aprovado, and
// with one under Pagamento; a "SOLICITAR" line that has a date appears only under TelaAtual.
QString TF_TruckCusto_PrePDF::LinhaSelecionada(const LinhaCusto& linha) const
{
    const bool pago = linha.pagamento.isValid();
    bool sim = false;
    switch (RG_Opcao->itemIndex()) {
    case TelaAtual:
        sim = true;
        break;
    case Solicitar:
        sim = linha.status == u"SOLICITAR"_s && !pago;
        break;
    case Aprovado:
        sim = linha.status == u"APROVADO"_s && !pago;
        break;
    case Pagamento:
        sim = linha.status == u"APROVADO"_s && pago;
        // Both ends are included: a period from 01/03 to 31/03 keeps a payment made on 31/03.
        if (sim && RG_Todos->itemIndex() == 1)
            sim = linha.pagamento >= DateEdit1->value() && linha.pagamento <= DateEdit2->value();
        break;
    default:
        break;
    }
    return sim ? u"sim"_s : u"nao"_s;
}

// Adds one line to every memo or to none. Even an empty text must be added, otherwise later costs
// would move up in that column and stand beside the wrong name.
void TF_TruckCusto_PrePDF::AdicionaLinha(TF_TruckCusto_PDF& pdf, const LinhaCusto& linha)
{
    if (LinhaSelecionada(linha) != u"sim"_s)
        return;
    // Names are cut to 14 characters to fit the narrow column, since a wrapped name would push
    // this column out of step with the others.
    pdf.RLM_Taxa->add(linha.nome.left(14));
    pdf.RLM_Valor->add(text::formatFloat(kValor, linha.valor));
    pdf.RLM_Moeda->add(linha.sigla);
    pdf.RLM_PpCc->add(linha.lado);
    pdf.RLM_Status->add(linha.status);
    pdf.RLM_Forne->add(linha.fornecedor.left(14));
    pdf.RLM_PgVl->add(text::formatFloat(kValor, linha.pago));
}
