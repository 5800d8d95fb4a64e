#include "results/U_ServCusto_RelatExcel.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "results/ResultPeriodoPL.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

constexpr int kPrimeiraLinhaCusto = 5;
// The columns fitted at the end: A to EP.
constexpr int kUltimaColunaCusto = 146;

void TextoServCusto(excel::Sheet& s, int linha, int coluna, const QString& t)
{
    s.cell(linha, coluna).setNumberFormat(u"@"_s).setValue(t);
}

QString DataTextoServCusto(const QDate& d)
{
    return db::dateSet(d) ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

} // namespace

TF_ServCusto_RelatExcel::TF_ServCusto_RelatExcel(QWidget* owner)
    : ui::Form(owner, "F_ServCusto_RelatExcel", u"Excel"_s)
{
    qyBusca.setObjectName(u"qyBusca"_s);
    qyBusca.setConnection(&session().connection());
    qyBusca.cachedUpdates = false;

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFocusPolicy(Qt::StrongFocus);
    auto* lDe = new QLabel(u"De:"_s, Panel1);
    L_De = named(new QLabel(Panel1), "L_De");
    auto* lAte = new QLabel(u"Até:"_s, Panel1);
    L_Ate = named(new QLabel(Panel1), "L_Ate");
    auto* lQte = new QLabel(u"Reserva"_s, Panel1);
    L_Qte = named(new QLabel(Panel1), "L_Qte");
    SB_Excel = ui::textButton(Panel1, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* topo = new QGridLayout(Panel1);
    topo->addWidget(lDe, 0, 0);
    topo->addWidget(L_De, 0, 1);
    topo->addWidget(lAte, 1, 0);
    topo->addWidget(L_Ate, 1, 1);
    topo->addWidget(lQte, 2, 0);
    topo->addWidget(L_Qte, 2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Excel);
    botoes->addWidget(SB_Calendario);
    botoes->addWidget(SB_Calculadora);
    botoes->addWidget(SB_Fechar);
    topo->addLayout(botoes, 0, 2, 3, 1);
    Ed_pp1 = named(new QLineEdit(this), "Ed_pp1");
    Ed_pp1->hide();
    Ed_pp2 = named(new QLineEdit(this), "Ed_pp2");
    Ed_pp2->hide();

    GB_Geral = named(new QGroupBox(u"GERAL:"_s, this), "GB_Geral");
    const struct {
        QCheckBox** caixa;
        const char* nome;
        const char* texto;
    } gerais[] = {
        {&CB_IncHouse, "CB_IncHouse", "Inclusão"}, {&CB_Ref, "CB_Ref", "Referência"},
        {&CB_DocNr, "CB_DocNr", "Documento"},      {&CB_Origem, "CB_Origem", "Origem"},
        {&CB_Cliente, "CB_Cliente", "Cliente"},    {&CB_Forne, "CB_Forne", "Fornecedor"},
        {&CB_FinalOPE, "CB_FinalOPE", "Finalização Operacional"}, {&CB_Todos, "CB_Todos", "Todos"},
    };
    auto* geral = new QGridLayout(GB_Geral);
    int i = 0;
    for (const auto& g : gerais) {
        *g.caixa = named(new QCheckBox(QString::fromUtf8(g.texto), GB_Geral), g.nome);
        geral->addWidget(*g.caixa, i / 2, i % 2);
        ++i;
    }
    CB_Ref->setChecked(true);
    GB_Opcao = named(new QGroupBox(u"Opção"_s, this), "GB_Opcao");
    CB_Opcao = named(new QCheckBox(GB_Opcao), "CB_Opcao");
    CB_Opcao->setEnabled(false);
    (new QVBoxLayout(GB_Opcao))->addWidget(CB_Opcao);
    RG_Tipo = new ui::RadioGroup(u"RG_Tipo"_s, u"Conceitos"_s, {u"por Linha"_s, u"por Coluna"_s}, 2, this);
    RG_Tipo->setItemIndex(0);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(GB_Geral);
    box->addWidget(GB_Opcao);
    box->addWidget(RG_Tipo);
    box->addWidget(ProgressBar1);

    connect(CB_Todos, &QCheckBox::clicked, this, [this] { CB_TodosClick(); });
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    registerTexts();
}

void TF_ServCusto_RelatExcel::FormShow()
{
    // The option's caption is fixed per language, not translated word by word.
    const QString opcao[] = {u"Usar Somente conceitos pagos no período."_s, u"Use Only paid concepts in the period."_s,
                             u"Sólo utilice los conceptos pagados en el período."_s};
    CB_Opcao->setText(opcao[qBound(1, PegaIdioma(), 3) - 1]);
    const QString por = Tr(u"Por"_s).toLower() + u" "_s;
    RG_Tipo->item(0)->setText(por + Tr(u"Linha"_s));
    RG_Tipo->item(1)->setText(por + Tr(u"Coluna"_s));
    RG_Tipo->setItemIndex(0);
}

void TF_ServCusto_RelatExcel::CB_TodosClick()
{
    for (QCheckBox* c : {CB_IncHouse, CB_Ref, CB_DocNr, CB_Origem, CB_Cliente, CB_Forne, CB_FinalOPE})
        c->setChecked(CB_Todos->isChecked());
}

void TF_ServCusto_RelatExcel::SB_ExcelClick()
{
    Panel1->setFocus();
    db::Query& moeda = session().cad1().qyMoeda;
    db::Query& lista = session().truck().qyPesq;
    // However the build ends, the button and the bar come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, nullptr, &lista, excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        session().cad1().AbreMoedasAtivas();
        const db::CloseOnExit fecha(moeda);
        siglas_.clear();
        for (moeda.first(); !moeda.eof(); moeda.next())
            siglas_.insert(moeda.fieldByName(u"Mo_Codigo"_s).asInteger(), moeda.fieldByName(u"Mo_Sigla"_s).asString());
        exporta.countRows(L_Qte->text().toInt(), 0);
        excel::Workbook book;
        MontaPlanilha(book.activeSheet());
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

void TF_ServCusto_RelatExcel::LeConceitosNew()
{
    conceitosNew_.clear();
    // Every open-ended row of every listed process in one statement; the two
    // currency signs under names of their own.
    plperiodo::AbreSobreLista(
        session().truck().qyPesq, qyBusca,
        {u"SELECT Csn_CodServ, Csn_Codigo, Csn_Nome, Csn_Valor, Csn_PpCc, Csn_ForneNome, Csn_PgtoValor, "
         u"Csn_PgtoData,"_s,
         u"MdOri.Mo_Sigla as SiglaOri, MdPgt.Mo_Sigla as SiglaPgt from S_CustoNew"_s,
         u"LEFT OUTER JOIN A_Moeda MdOri ON Csn_Moeda     = MdOri.Mo_Codigo"_s,
         u"LEFT OUTER JOIN A_Moeda MdPgt ON Csn_PgtoMoeda = MdPgt.Mo_Codigo"_s,
         u"LEFT OUTER JOIN TxOutClasse ON Csn_Classe = To_Codigo"_s, u"where Csn_CodServ IN (:lista)"_s,
         u"Order by Csn_CodServ, Csn_Codigo"_s},
        u"Sv_Codigo"_s);
    const db::CloseOnExit fecha(qyBusca);
    for (qyBusca.first(); !qyBusca.eof(); qyBusca.next()) {
        conceitos::Conceito c;
        c.aberto = true;
        c.nome = qyBusca.fieldByName(u"Csn_Nome"_s).asString();
        c.valor = qyBusca.fieldByName(u"Csn_Valor"_s).asFloat();
        c.sigla = qyBusca.fieldByName(u"SiglaOri"_s).asString();
        c.lado = qyBusca.fieldByName(u"Csn_PpCc"_s).asString();
        c.fornecedor = qyBusca.fieldByName(u"Csn_ForneNome"_s).asString();
        c.pago = qyBusca.fieldByName(u"Csn_PgtoValor"_s).asFloat();
        const QDate pago = qyBusca.fieldByName(u"Csn_PgtoData"_s).asDate();
        c.pagoEm = db::dateSet(pago) ? pago : QDate();
        conceitosNew_[qyBusca.fieldByName(u"Csn_CodServ"_s).asInteger()].push_back(std::move(c));
    }
}

void TF_ServCusto_RelatExcel::MontaPlanilha(excel::Sheet& s)
{
    // The rows through a pass of their own: the list keeps what it has read.
    db::ListPass lista(session().truck().qyPesq);
    conceitos::Filtro filtro;
    filtro.porLinha = RG_Tipo->itemIndex() == 0;
    filtro.soPagos = CB_Opcao->isChecked();
    filtro.de = QDate::fromString(L_De->text(), u"dd/MM/yyyy"_s);
    filtro.ate = QDate::fromString(L_Ate->text(), u"dd/MM/yyyy"_s);
    LeConceitosNew();

    s.cell(1, 2).setValue(windowTitle() + u" - "_s + Tr(u"De:"_s) + u" "_s + L_De->text() + u"  "_s + Tr(u"Até:"_s)
                          + u" "_s + L_Ate->text() + u" - "_s + Tr(u"Master"_s) + u" "_s + L_Qte->text());
    s.cell(2, 2).setValue(Ed_pp1->text() + u" - "_s + Ed_pp2->text());
    s.range(1, 2, 3, 2).setFontColorBgr(excel::kRed).setBold();

    // The header: the general columns ticked, the separator, the concept blocks.
    const std::vector<QCheckBox*> gerais{CB_IncHouse, CB_Ref, CB_DocNr, CB_Origem, CB_Cliente, CB_Forne, CB_FinalOPE};
    s.cell(4, 1).setValue(u"."_s);
    int coluna = 2;
    for (QCheckBox* c : gerais)
        if (c->isChecked())
            s.cell(4, coluna++).setValue(c->text());
    s.cell(4, coluna++).setValue(u"."_s);
    const int primeiroBloco = coluna;
    s.range(4, 1, 4, conceitos::Titulos(s, 4, primeiroBloco, filtro.porLinha)).setFontColorBgr(excel::kBlue).setBold();

    int linha = kPrimeiraLinhaCusto;
    const std::vector<conceitos::Conceito> nenhum;
    for (lista.first(); !lista.eof(); lista.next()) {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        s.cell(linha, 1).setValue(QString());
        int c = 2;
        const QString valores[] = {
            DataTextoServCusto(lista.fieldByName(u"Sv_Data"_s).asDate()),
            lista.fieldByName(u"Sv_Referencia"_s).asString(),
            lista.fieldByName(u"Sv_NrConhecimento"_s).asString(),
            lista.fieldByName(u"Sv_OrigemNome"_s).asString(),
            lista.fieldByName(u"Sv_ClienteFanta"_s).asString(),
            lista.fieldByName(u"Sv_FornFanta"_s).asString(),
            DataTextoServCusto(lista.fieldByName(u"Sv_Finaliza"_s).asDate()),
        };
        for (std::size_t g = 0; g < gerais.size(); ++g)
            if (gerais[g]->isChecked())
                TextoServCusto(s, linha, c++, valores[g]);
        const auto achou = conceitosNew_.constFind(lista.fieldByName(u"Sv_Codigo"_s).asInteger());
        std::vector<conceitos::Conceito> fixos;
        for (int n = 1; n <= 14; ++n)
            fixos.push_back(conceitos::Slot(lista, u"Cus"_s, n));
        linha = conceitos::EscreveRegistro(s, linha, primeiroBloco, filtro, fixos,
                                           achou == conceitosNew_.cend() ? nenhum : *achou, siglas_);
        ++linha;
    }
    s.range(1, 1, 2, 2).setFontColorBgr(excel::kRed).setBold();
    s.autoFit(1, kUltimaColunaCusto, 4, linha + 1);
    ProgressBar1->setValue(0);
}

void TF_ServCusto_RelatExcel::SB_FecharClick()
{
    close();
}
