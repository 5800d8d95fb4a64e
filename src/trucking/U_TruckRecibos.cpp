/*
 * Shows a trucking master's houses in a read-only grid, joined with their billing notices and
 * invoices. FormShow sets the title and calls AbreLista, which takes the master's code from the
 * current row of the session's cost query, so that query must stand on the right row before the
 * screen is shown. AbreLista then counts the houses for L_Qte and opens qyCobra, which the grid
 * reads through DS_Cobra.
 */
#include "trucking/U_TruckRecibos.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Fin.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TF_TruckRecibos::TF_TruckRecibos(QWidget* owner) : ui::Form(owner, "F_TruckRecibos", u"Houses"_s)
{
    qyCobra.setObjectName(u"qyCobra"_s);
    qyCobra.setConnection(&session().connection());
    qyCobra.cachedUpdates = false;
    // The grid sees the query only through this source, so AbreLista can close and reopen qyCobra
    // without touching the grid.
    DS_Cobra.setDataSet(&qyCobra);

    L_Ref = ui::named(new QLabel(this), "L_Ref");
    L_Qte = ui::named(new QLabel(this), "L_Qte");
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    // The twelve columns in the order of the query.
    const char* const campos[12][3] = {
        {"Sv_Codigo", "Código", ""},
        {"Sv_Referencia", "Referência", ""},
        {"Sv_NrConhecimento", "Conhecimento", ""},
        {"Cob_Codigo", "Cobrança", ""},
        {"Cob_Numero", "Número", ""},
        {"Cob_DataEmissao", "Emissão", "dd/MM/yyyy"},
        {"NF_Codigo", "Nota Fiscal", ""},
        {"NF_Numero", "Número", ""},
        {"NF_Emissao", "Emissão", "dd/MM/yyyy"},
        {"NF_Total", "Total", "###,###,##0.00"},
        {"NF_SaldoPgto", "Saldo", ""},
        {"NF_TotalMD", "Moeda", ""},
    };
    std::vector<ui::GridColumn> colunas(12);
    for (size_t i = 0; i < 12; ++i) {
        colunas[i].field = QLatin1String(campos[i][0]);
        // Titles carry accents and are decoded as UTF-8; the field names and formats are plain
        // ASCII, so Latin-1 is enough for them.
        colunas[i].title = QString::fromUtf8(campos[i][1]);
        colunas[i].format = QLatin1String(campos[i][2]);
        // Index 1 is Sv_Referencia, so a change in the order of campos must carry this index
        // along.
        colunas[i].width = i == 1 ? 100 : 80;
    }
    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&DS_Cobra);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* topo = new QHBoxLayout;
    topo->addWidget(L_Ref, 1);
    topo->addWidget(new QLabel(u"Houses"_s, this));
    topo->addWidget(L_Qte);
    topo->addWidget(SB_Calendario);
    topo->addWidget(SB_Calculadora);
    topo->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    resize(900, 420);

    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    listKeys({DBGrid1});
    registerTexts();
}

TF_TruckRecibos::~TF_TruckRecibos()
{
    // An exception that leaves a destructor ends the program, so the close goes through
    // runGuarded.
    ui::runGuarded([this] { qyCobra.close(); });
}

void TF_TruckRecibos::FormShow()
{
    setWindowTitle(u"Houses - "_s + Tr(u"Cobrança"_s) + u" / "_s + Tr(u"Nota Fiscal"_s));
    AbreLista();
}

void TF_TruckRecibos::AbreLista()
{
    db::Query& custo = session().fin().qyCost;
    // With the cost query closed or empty there is no row to read; the code falls back to 0 and
    // both queries below still run, for master 0.
    const int master = custo.active() && !custo.isEmpty() ? custo.fieldByName(u"Cs_CodMaster"_s).asInteger() : 0;
    // The count comes from S_Servico alone because the joined list can repeat a house: one with
    // two open notices fills two rows there but counts once here.
    L_Qte->setText(session()
                       .connection()
                       .scalar(u"SELECT Count(0) Qte from S_Servico\nwhere Sv_CodMaster = :pp1"_s, {{u"pp1"_s, master}})
                       .toString());
    qyCobra.close();
    // NF_CodServico is matched with the notice's Cob_Codigo, not with the house's Sv_Codigo, so an
    // invoice reaches its house through the notice.
    qyCobra.SQL = QStringList{u"SELECT"_s,
                              u"Sv_Codigo, Sv_Referencia, Sv_NrConhecimento,"_s,
                              u"Cob_Codigo, Cob_Numero, Cob_DataEmissao,"_s,
                              u"NF_Codigo, NF_Numero, NF_Emissao, NF_Total,"_s,
                              u"NF_SaldoPgto, NF_TotalMD"_s,
                              u"from S_Servico"_s,
                              u"LEFT OUTER JOIN S_Cobranca ON"_s,
                              u"Sv_Codigo  = Cob_CodServico"_s,
                              u"LEFT OUTER JOIN NFGeral ON"_s,
                              u"Cob_Codigo = NF_CodServico"_s,
                              u"where Sv_CodMaster = :ppMas"_s,
                              u"  and Cob_Status  <> :ppCan"_s};
    qyCobra.paramByName(u"ppMas"_s).setAsInteger(master);
    qyCobra.paramByName(u"ppCan"_s).setAsString(u"CANCELADO"_s);
    qyCobra.open();
}

void TF_TruckRecibos::SB_FecharClick()
{
    close();
}

void TF_TruckRecibos::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_TruckRecibos::SB_CalculadoraClick()
{
    AbreCalculadora();
}
