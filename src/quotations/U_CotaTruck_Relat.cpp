#include "quotations/U_CotaTruck_Relat.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckProcura.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

TF_CotaTruck_Relat::TF_CotaTruck_Relat(QWidget* owner) : ui::Form(owner, "F_CotaTruck_Relat", u"Cotação"_s)
{
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> grade{
        ui::gridColumn(u"Cot_Numero"_s, u"Número"_s, 70),
        ui::gridColumn(u"Cot_IncluData"_s, u"Data"_s, 70, u"dd/MM/yyyy"_s),
        ui::gridColumn(u"Cot_ClienteNome"_s, u"Cliente"_s, 197),
        ui::gridColumn(u"Cot_Status"_s, u"Status"_s, 43),
        ui::gridColumn(u"Cot_OriNome"_s, u"Origem"_s, 120),
        ui::gridColumn(u"Cot_TermOriNome"_s, u"Origem"_s, 120),
        ui::gridColumn(u"Cot_DesNome"_s, u"Destino"_s, 120),
        ui::gridColumn(u"Cot_TermDesNome"_s, u"Destino"_s, 120),
    };
    grade[3].colour = [](db::Query& q, int row) {
        const int i = q.fieldIndex(u"Cot_Status"_s);
        return i < 0 ? QColor() : CorStatusCotacao(q.valueAt(row, i).toString());
    };
    DBGrid1->setColumns(std::move(grade));
    DBGrid1->setDataSource(&session().relat().DS_Cota);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStyleSheet(u"QHeaderView::section { color: navy; font-weight: bold; }"_s);

    Label3 = named(new QLabel(this), "Label3");
    Label2 = named(new QLabel(this), "Label2");
    Label1 = named(new QLabel(u"De:"_s, this), "Label1");
    L_De = named(new QLabel(this), "L_De");
    Label4 = named(new QLabel(u"Até:"_s, this), "Label4");
    L_Ate = named(new QLabel(this), "L_Ate");
    GB_Qtd = named(new QGroupBox(u"Qtd"_s, this), "GB_Qtd");
    L_Qt = named(new QLabel(GB_Qtd), "L_Qt");
    L_Qt->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_Qtd))->addWidget(L_Qt);
    EdQte = named(new QLineEdit(this), "EdQte");
    EdQte->hide();
    SB_AbrirProcesso = ui::textButton(this, "SB_AbrirProcesso", u"Cotação"_s, u"Visualiza Cotação"_s);
    SB_Excel = ui::textButton(this, "SB_Excel", u"..."_s, u"Excel"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* textos = new QGridLayout;
    textos->addWidget(Label3, 0, 0, 1, 4);
    textos->addWidget(Label2, 1, 0, 1, 4);
    textos->addWidget(Label1, 2, 0);
    textos->addWidget(L_De, 2, 1);
    textos->addWidget(Label4, 2, 2);
    textos->addWidget(L_Ate, 2, 3);
    auto* topo = new QHBoxLayout;
    topo->addLayout(textos, 1);
    topo->addWidget(GB_Qtd);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(ProgressBar1, 1);
    rodape->addWidget(SB_AbrirProcesso);
    rodape->addWidget(SB_Excel);
    rodape->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    box->addLayout(rodape);
    resize(900, 480);

    connect(SB_AbrirProcesso, &QToolButton::clicked, this, ui::guard([this] { SB_AbrirProcessoClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    // Enter opens the quotation; Ctrl+Delete deletes no row of the list.
    listKeys({DBGrid1}, [this] { SB_AbrirProcessoClick(); });
    registerTexts();
}

TF_CotaTruck_Relat::~TF_CotaTruck_Relat()
{
    DBGrid1->setDataSource(nullptr);
}

void TF_CotaTruck_Relat::FormShow()
{
    db::Query& q = session().relat().qyCota;
    if (q.active())
        q.first();
}

void TF_CotaTruck_Relat::SB_AbrirProcessoClick()
{
    db::Query& lista = session().relat().qyCota;
    const QVariant codigo = db::currentValue(lista, u"Cot_Codigo"_s);
    if (!codigo.isValid() || codigo.toInt() < 1)
        return;
    AbreCotacao(codigo.toInt(), this);
    // The same search again, so what the editor changed shows at once.
    lista.close();
    lista.open();
    lista.first();
}

void TF_CotaTruck_Relat::SB_ExcelClick()
{
    if (!TemNivel(u"21"_s))
        return;
    db::Query& q = session().relat().qyCota;
    openScreen(u"TF_CotaTruck_RelatExcel"_s,
               {{u"Caption"_s, windowTitle()},
                {u"EdQte"_s, EdQte->text()},
                {u"EdTitulo"_s, Label3->text() + u" - "_s + Label2->text()},
                {u"Ed_De"_s, L_De->text()},
                {u"Ed_Ate"_s, L_Ate->text()}},
               this);
    if (q.active())
        q.first();
}

void TF_CotaTruck_Relat::SB_FecharClick()
{
    close();
}
