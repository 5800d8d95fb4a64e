/*
 * Turns the list's rows into a sheet whose left part is the ticked general columns and whose right
 * part is the cost concepts of each process. The general columns come from the shared description;
 * the concept part is written by the overrides below. TitulosProprios has to run before
 * CelulasProprias, because it fixes the currency signs, the filter, the reader of the open-ended
 * rows and the first concept column that each row then uses. The options are read from the widgets
 * at that moment, so the caller must have filled the labels first.
 */
#include "results/U_ServCusto_RelatExcel.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Cad1.h"
#include "data/U_DM_Truck.h"
#include "periodo/PlanilhaPeriodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_ServCusto_RelatPre.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace relatorio {

// Each entry ties a check box, by its object name, to a heading and one text cell of the list's
// row. The names must match the boxes the constructor declares.
void PlanilhaServCusto(Descricao& d)
{
    const auto texto = [](const char* caixa, const QString& legenda, const QString& campo, bool data = false) {
        // The cell shows the field as it stands unless calcula is set; the two date columns set it
        // to go through DataCurta. The lambda copies campo, since it outlives this call inside the
        // description.
        CelulaExcel c{Celula::Texto, campo};
        if (data)
            c.calcula = [campo](const LinhaExcel& l) { return DataCurta(l, campo); };
        return ColunaExcel{QLatin1String(caixa), legenda, {QString()}, {c}};
    };
    d.excel = {texto("CB_IncHouse", u"Inclusão"_s, u"Sv_Data"_s, true),
               texto("CB_Ref", u"Referência"_s, u"Sv_Referencia"_s),
               texto("CB_DocNr", u"Documento"_s, u"Sv_NrConhecimento"_s),
               texto("CB_Origem", u"Origem"_s, u"Sv_OrigemNome"_s),
               texto("CB_Cliente", u"Cliente"_s, u"Sv_ClienteFanta"_s),
               texto("CB_Forne", u"Fornecedor"_s, u"Sv_FornFanta"_s),
               texto("CB_FinalOPE", u"Finalização Operacional"_s, u"Sv_Finaliza"_s, true)};
    d.tituloDaCaixa = true;
    d.externa = false;
}

} // namespace relatorio

// Builds on the widgets the frame has already made: it renames them, lays them out again and adds
// the calendar, the calculator and the two concept options.
TF_ServCusto_RelatExcel::TF_ServCusto_RelatExcel(QWidget* owner)
    : relatorio::TF_RelatorioExcel(relatorio::DescricaoServCusto(), "F_ServCusto_RelatExcel", owner)
{
    setWindowTitle(u"Excel"_s);
    qyBusca.setObjectName(u"qyBusca"_s);
    qyBusca.setConnection(&session().connection());
    qyBusca.cachedUpdates = false;

    // The frame's widgets under this screen's names.
    NomeiaPeriodo(L_De, L_Ate, L_Qte, Ed_pp1, Ed_pp2);
    GB_Geral = named(GroupBox2, "GB_Geral");
    GB_Geral->setTitle(u"GERAL:"_s);
    CB_Todos = named(CB_TodosCampos, "CB_Todos");
    // The boxes are given in the same order as the columns in PlanilhaServCusto; keep the two
    // lists in step.
    NomeiaCaixas({&CB_IncHouse, &CB_Ref, &CB_DocNr, &CB_Origem, &CB_Cliente, &CB_Forne, &CB_FinalOPE});
    std::vector<QCheckBox*> gerais = Caixas();
    CB_Ref->setChecked(true);
    // Two boxes a line, "Todos" last.
    gerais.push_back(CB_Todos);
    auto* geral = static_cast<QGridLayout*>(GB_Geral->layout());
    // The boxes leave the grid before they are placed again, so that no old cell keeps one of
    // them.
    for (QCheckBox* c : gerais)
        geral->removeWidget(c);
    for (std::size_t i = 0; i < gerais.size(); ++i)
        geral->addWidget(gerais[i], int(i / 2), int(i % 2));

    // The period row goes into the top panel with the calendar and the calculator.
    auto* box = static_cast<QVBoxLayout*>(layout());
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFocusPolicy(Qt::StrongFocus);
    auto* topo = new QHBoxLayout(Panel1);
    // The period row is taken out before Panel1 goes in at index 0; the other way round, this
    // would take the panel itself. Taking it also frees the layout from its parent, which
    // addLayout needs.
    if (QLayoutItem* item = box->takeAt(0))
        if (QLayout* periodo = item->layout())
            topo->addLayout(periodo);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    topo->addWidget(SB_Calendario);
    topo->addWidget(SB_Calculadora);
    box->insertWidget(0, Panel1);

    GB_Opcao = named(new QGroupBox(u"Opção"_s, this), "GB_Opcao");
    CB_Opcao = named(new QCheckBox(GB_Opcao), "CB_Opcao");
    // Stays disabled until the list enables it for a search on payment dates.
    CB_Opcao->setEnabled(false);
    (new QVBoxLayout(GB_Opcao))->addWidget(CB_Opcao);
    RG_Tipo = new ui::RadioGroup(u"RG_Tipo"_s, u"Conceitos"_s, {u"por Linha"_s, u"por Coluna"_s}, 2, this);
    RG_Tipo->setItemIndex(0);
    // The paid-only option goes right under the general columns and the layout choice one place
    // further down.
    const int depois = box->indexOf(GB_Geral) + 1;
    box->insertWidget(depois, GB_Opcao);
    box->insertWidget(depois + 1, RG_Tipo);

    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    registerTexts();
}

void TF_ServCusto_RelatExcel::FormShow()
{
    // The option's caption is fixed per language, not translated word by word.
    const QString opcao[] = {u"Usar Somente conceitos pagos no período."_s, u"Use Only paid concepts in the period."_s,
                             u"Sólo utilice los conceptos pagados en el período."_s};
    // The language is held within 1 to 3 and then made an index: 2 gives opcao[1], the English
    // text, while 0 falls back to the first and 5 to the last.
    CB_Opcao->setText(opcao[qBound(1, PegaIdioma(), 3) - 1]);
    const QString por = Tr(u"Por"_s).toLower() + u" "_s;
    RG_Tipo->item(0)->setText(por + Tr(u"Linha"_s));
    RG_Tipo->item(1)->setText(por + Tr(u"Coluna"_s));
    // Each showing starts again by line, whatever was chosen before.
    RG_Tipo->setItemIndex(0);
}

bool TF_ServCusto_RelatExcel::ConfereColunas()
{
    // No box is required: with none the sheet has the concepts alone. The
    // panel takes the focus first.
    Panel1->setFocus();
    return true;
}

int TF_ServCusto_RelatExcel::EscreveTopo(excel::Sheet& s, bool externa)
{
    return planilha::EscreveCabecalho(s, externa,
                                      planilha::TituloPeriodo(windowTitle(), L_De->text(), L_Ate->text(), L_Qte->text()),
                                      Ed_pp1->text() + u" - "_s + Ed_pp2->text());
}

// emplace drops the reader of an earlier export, so a second run does not work from the first
// one's rows. The outer join keeps concepts whose class has no row in TxOutClasse.
void TF_ServCusto_RelatExcel::LeConceitosNew()
{
    // The open-ended rows of the processes of each batch of the export's
    // pass, in one statement per batch.
    conceitosNew_.emplace(conceitos::LeAbertos(u"S_CustoNew"_s, u"Csn"_s, u"Csn_CodServ"_s, u"Sv_Codigo"_s,
                                               {u"LEFT OUTER JOIN TxOutClasse ON Csn_Classe = To_Codigo"_s}));
}

QSet<QString> TF_ServCusto_RelatExcel::CamposProprios() const
{
    // The process's key and its fourteen slots, which the concept blocks read
    // of the list's row.
    QSet<QString> campos{u"Sv_Codigo"_s};
    // The prefix "Cus" is the one slots_ is built with; changing one without the other would leave
    // the slots' fields out of the row.
    for (int n = 1; n <= 14; ++n)
        for (const QString& c : conceitos::CamposSlot(u"Cus"_s, n))
            campos.insert(c);
    return campos;
}

int TF_ServCusto_RelatExcel::TitulosProprios(excel::Sheet& s, int linhaTitulos, int coluna)
{
    // The active currencies' signs and the layout, once; the reader of the
    // open-ended rows.
    db::Query& moeda = session().cad1().qyMoeda;
    session().cad1().AbreMoedasAtivas();
    {
        // Closes the currency query at the end of this block, also when reading it throws.
        const db::CloseOnExit fecha(moeda);
        siglas_.clear();
        for (moeda.first(); !moeda.eof(); moeda.next())
            siglas_.insert(moeda.fieldByName(u"Mo_Codigo"_s).asInteger(), moeda.fieldByName(u"Mo_Sigla"_s).asString());
    }
    // Cleared first, so that nothing of an earlier export's choices remains.
    filtro_ = {};
    filtro_.porLinha = RG_Tipo->itemIndex() == 0;
    filtro_.soPagos = CB_Opcao->isChecked();
    // The limits come back from the labels' text, which must read like 31/01/2024; any other form
    // gives an invalid date.
    filtro_.de = QDate::fromString(L_De->text(), u"dd/MM/yyyy"_s);
    filtro_.ate = QDate::fromString(L_Ate->text(), u"dd/MM/yyyy"_s);
    LeConceitosNew();

    // The separator after the general columns, then the concept blocks.
    s.cell(linhaTitulos, ++coluna).setValue(u"."_s);
    // If coluna comes in as 3, the separator takes column 4 and the concepts start at 5. The
    // member keeps that start, so the rows line up with the titles.
    primeiroBloco_ = coluna + 1;
    return conceitos::Titulos(s, linhaTitulos, primeiroBloco_, filtro_.porLinha);
}

// Gathers the concepts of one process from two sources, the slots on the list's row and the
// open-ended rows read apart, and writes them together. The query must stand on the process being
// written.
int TF_ServCusto_RelatExcel::CelulasProprias(excel::Sheet& s, int linha, int, const relatorio::LinhaExcel& valores)
{
    s.cell(linha, 1).setValue(QString());
    db::Query& lista = valores.consulta();
    std::vector<conceitos::Conceito> fixos;
    slots_.le(lista, fixos);
    // One shared empty list stands in when the reader has nothing for this process, so the writer
    // needs no case of its own.
    static const std::vector<conceitos::Conceito> nenhum;
    const std::vector<conceitos::Conceito>* novos = conceitosNew_ ? conceitosNew_->linha(lista) : nullptr;
    return conceitos::EscreveRegistro(s, linha, primeiroBloco_, filtro_, fixos, novos ? *novos : nenhum, siglas_);
}
