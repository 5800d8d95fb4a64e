#include "results/U_ResultPeriodo.h"

#include "periodo/RodapePeriodo.h"
#include "company/U_Endereco.h"
#include "platform/db/Lookup.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_CostSheetDetalhe.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

QString PalavraDirecao(const QString& tipo)
{
    if (tipo == u"imp"_s)
        return Tr(u"Importação"_s);
    if (tipo == u"exp"_s)
        return Tr(u"Exportação"_s);
    if (tipo == u"nac"_s)
        return Tr(u"Nacional"_s);
    return {};
}

TF_ResultPeriodo::TF_ResultPeriodo(QWidget* owner) : ui::Form(owner, "F_ResultPeriodo", u"Result"_s)
{
    qyBusca.setObjectName(u"qyBusca"_s);
    qyBusca.setConnection(&session().connection());
    qyBusca.cachedUpdates = false;

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
        bool data;
    } colunas[] = {
        {"Mat_InclusaoDt", "Inclusão", 89, true},    {"Mat_RefMaster", "Ref. Master", 89, false},
        {"Mat_NrMaster", "Número", 130, false},      {"Mat_SaidaRealDt", "Saida", 89, true},
        {"Mat_FinalOperDt", "Operacional", 89, true}, {"Cs_Finaliza", "Financeira", 89, true},
        {"Cs_Auditoria", "Auditoria", 89, true},     {"Mat_OriPortoNome", "Origem", 151, false},
    };
    std::vector<ui::GridColumn> grade;
    for (const auto& c : colunas)
        grade.push_back(ui::gridColumn(QLatin1String(c.campo), QString::fromUtf8(c.titulo), c.largura,
                                       c.data ? u"dd/MM/yyyy"_s : QString()));
    DBGrid1->setColumns(std::move(grade));
    DBGrid1->setDataSource(&session().truck().DS_Pesq);

    EdPar = named(new QLineEdit(this), "EdPar");
    EdPar->hide();
    SB_Master = ui::textButton(this, "SB_Master", u"Master"_s, u"Visualiza o House selecionado"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    GB_Master = relatorio::MontaRodapeLista(this, "GB_Master", u"Master"_s, SB_Master, ProgressBar1);
    resize(900, 480);

    connect(SB_Master, &QToolButton::clicked, this, ui::guard([this] { SB_MasterClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    // Ctrl+Delete deletes no row of the list.
    listKeys({DBGrid1});
    registerTexts();
}

TF_ResultPeriodo::~TF_ResultPeriodo()
{
    DBGrid1->setDataSource(nullptr);
}

void TF_ResultPeriodo::FormShow()
{
    const QString modo = EdPar->text() == u"PL"_s ? u"P/L "_s + session().constantes().EdLocSigla : u"Master"_s;
    setWindowTitle(u"Result"_s + u" - "_s + Tr(u"Relatório"_s) + u" - "_s + modo);
    if (EdPar->text() == u"PL"_s)
        SB_Excel->setText(QString());
    db::Query& q = session().truck().qyPesq;
    if (q.active())
        q.first();
}

void TF_ResultPeriodo::SB_MasterClick()
{
    db::Query& lista = session().truck().qyPesq;
    const QVariant codigo = db::currentValue(lista, u"Mat_Codigo"_s);
    if (!codigo.isValid())
        return;
    // The list keeps its row.
    relatorio::AbreMaster(this, codigo.toInt());
}

void TF_ResultPeriodo::SB_ExcelClick()
{
    // The Excel output of a report screen is under right 21 in both modes.
    if (!TemNivel(u"21"_s))
        return;
    if (EdPar->text() == u"Mas"_s)
        AbreExcelMaster();
    else if (EdPar->text() == u"PL"_s)
        LotePL();
}

void TF_ResultPeriodo::AbreExcelMaster()
{
    db::Query& q = session().truck().qyPesq;
    const excel::ListExport solta({SB_Excel, nullptr, DBGrid1, &q, excel::RowAfter::First});
    q.first();
    openScreen(u"TF_ResultPeriodoExcel"_s,
               {{u"Caption"_s, windowTitle()},
                {u"L_De"_s, L_De->text()},
                {u"L_Ate"_s, L_Ate->text()},
                {u"L_Qte"_s, EdQte->text()},
                {u"Ed_pp1"_s, L_pp1->text()},
                {u"Ed_pp2"_s, L_pp2->text()}},
               this);
}

bool TF_ResultPeriodo::ConfereMoedas()
{
    return plperiodo::ConfereMoedasLote(MD);
}

void TF_ResultPeriodo::LotePL()
{
    if (!ConfereMoedas())
        return;
    db::Query& q = session().truck().qyPesq;
    const int quantidade = relatorio::QuantidadeEntregue(q, EdQte);
    if (quantidade <= 0) {
        MD.execute(TF_Msg::caption(session().msg().Ms_NaoTemRegistro), ui::mkInformation, PegaIdioma());
        return;
    }
    // However the batch ends, the button, the grid and the bar come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &q, excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        exporta.countRows(quantidade, 0);
        excel::Workbook book;
        MontaPL(book);
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

void TF_ResultPeriodo::MontaPL(excel::Workbook& book)
{
    db::Query& lista = session().truck().qyPesq;
    excel::Sheet& s = book.activeSheet();
    const TF_Endereco endereco;
    plperiodo::Cabecalho cab;
    cab.empresa = endereco.EdRazao;
    cab.periodo = Label2->text() + u" "_s + L_De->text() + u" - "_s + Label4->text() + u" "_s + L_Ate->text()
        + u" - "_s + windowTitle();
    cab.escolhas = L_pp1->text() + u" - "_s + L_pp2->text();
    // The heading's side is the current master's; each row keeps its own.
    cab.lado = db::currentText(lista, u"Mat_TipoExpImp"_s) == u"imp"_s ? u"CC"_s : u"PP"_s;
    plperiodo::EscreveCabecalho(s, cab);

    // The rows through a pass of their own: the list keeps what it has read.
    db::ListPass q(lista);

    const QHash<int, QDate> finalizacoes = plperiodo::LeFinalizacoes(q, qyBusca);
    const QHash<int, std::vector<plperiodo::Casa>> casas = plperiodo::LeCasas(q, qyBusca);
    const MoedasPL moedas = PegaMoedasPL(session().connection());
    int linha = plperiodo::kPrimeiraLinha;
    for (q.first(); !q.eof(); q.next()) {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        const int master = q.fieldByName(u"Mat_Codigo"_s).asInteger();
        const QString tipo = q.fieldByName(u"Mat_TipoExpImp"_s).asString();
        plperiodo::LinhaMaster m;
        m.referencia = q.fieldByName(u"Mat_RefMaster"_s).asString();
        m.saida = q.fieldByName(u"Mat_SaidaRealDt"_s).asDate();
        m.finaliza = finalizacoes.value(master);
        m.totais = CalculaPLMaster(session().connection(), master, tipo, moedas).totais;
        m.direcao = PalavraDirecao(tipo);
        m.casas = plperiodo::ResumeCasas(casas.value(master));
        plperiodo::EscreveLinha(s, linha, m);
        ++linha;
    }
    plperiodo::Finaliza(s, linha - 1);
}

void TF_ResultPeriodo::SB_FecharClick()
{
    close();
}
