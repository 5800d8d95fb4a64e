#include "results/U_ResultHouRelat.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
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

TF_ResultHouRelat::TF_ResultHouRelat(QWidget* owner) : ui::Form(owner, "F_ResultHouRelat", u"Result"_s)
{
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> grade{
        ui::gridColumn(u"Mat_RefMaster"_s, u"Ref Master"_s, 90),
        ui::gridColumn(u"Mat_OriPortoNome"_s, u"Origem"_s, 140),
        ui::gridColumn(u"Mat_OriTermNome"_s, u"Terminal"_s, 140),
        ui::gridColumn(u"Mat_InclusaoDt"_s, u"Inclusão"_s, 83, u"dd/MM/yyyy"_s),
        ui::gridColumn(u"Mat_SaidaRealDt"_s, u"Saída"_s, 83, u"dd/MM/yyyy"_s),
        ui::gridColumn(u"Cs_Finaliza"_s, u"Finalização"_s, 83, u"dd/MM/yyyy"_s),
    };
    DBGrid1->setColumns(std::move(grade));
    DBGrid1->setDataSource(&session().relat().DS_Result);

    Label1 = named(new QLabel(u"De:"_s, this), "Label1");
    L_De = named(new QLabel(this), "L_De");
    Label4 = named(new QLabel(u"Até:"_s, this), "Label4");
    L_Ate = named(new QLabel(this), "L_Ate");
    L_pp1 = named(new QLabel(this), "L_pp1");
    L_pp2 = named(new QLabel(this), "L_pp2");
    GB_Master = named(new QGroupBox(u"Master"_s, this), "GB_Master");
    L_Qte = named(new QLabel(GB_Master), "L_Qte");
    L_Qte->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_Master))->addWidget(L_Qte);
    EdQte = named(new QLineEdit(this), "EdQte");
    RG_Filtro = named(new QLineEdit(this), "RG_Filtro");
    Ed_Cod = named(new QLineEdit(this), "Ed_Cod");
    Edit_Pgto = named(new QLineEdit(this), "Edit_Pgto");
    for (QLineEdit* oculto : {EdQte, RG_Filtro, Ed_Cod, Edit_Pgto})
        oculto->hide();
    SB_AbrirProcesso = ui::textButton(this, "SB_AbrirProcesso", u"Book"_s, u"Visualiza Processo deste Book"_s);
    SB_Excel = ui::textButton(this, "SB_Excel", u"..."_s, u"Excel"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* textos = new QGridLayout;
    textos->addWidget(Label1, 0, 0);
    textos->addWidget(L_De, 0, 1);
    textos->addWidget(Label4, 0, 2);
    textos->addWidget(L_Ate, 0, 3);
    textos->addWidget(L_pp1, 1, 0, 1, 4);
    textos->addWidget(L_pp2, 2, 0, 1, 4);
    auto* topo = new QHBoxLayout;
    topo->addLayout(textos, 1);
    topo->addWidget(GB_Master);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(ProgressBar1, 1);
    rodape->addWidget(SB_AbrirProcesso);
    rodape->addWidget(SB_Excel);
    rodape->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    box->addLayout(rodape);
    resize(720, 480);

    connect(SB_AbrirProcesso, &QToolButton::clicked, this, ui::guard([this] { SB_AbrirProcessoClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    // Enter opens the master; Ctrl+Delete deletes no row of the list.
    listKeys({DBGrid1}, [this] { SB_AbrirProcessoClick(); });
    registerTexts();
}

TF_ResultHouRelat::~TF_ResultHouRelat()
{
    DBGrid1->setDataSource(nullptr);
}

void TF_ResultHouRelat::FormShow()
{
    db::Query& q = session().relat().qyResult;
    if (q.active())
        q.first();
}

void TF_ResultHouRelat::SB_AbrirProcessoClick()
{
    db::Query& lista = session().relat().qyResult;
    const QVariant codigo = db::currentValue(lista, u"Mat_Codigo"_s);
    if (!codigo.isValid())
        return;
    relatorio::AbreMaster(this, codigo.toInt());
    // The same search again, so what the editor changed shows at once.
    lista.close();
    lista.open();
    lista.first();
}

void TF_ResultHouRelat::SB_ExcelClick()
{
    if (!TemNivel(u"21"_s))
        return;
    db::Query& q = session().relat().qyResult;
    openScreen(u"TF_ResultHouRelatExcel"_s,
               {{u"Caption"_s, windowTitle()},
                {u"L_Qt"_s, EdQte->text()},
                {u"Ed_Tit1"_s, Label1->text() + u" - "_s + L_De->text() + u"    "_s + Label4->text() + u" - "_s
                                   + L_Ate->text()},
                {u"Ed_Tit2"_s, L_pp1->text() + u" / "_s + L_pp2->text()},
                {u"Edit_Pgto"_s, Edit_Pgto->text()},
                {u"RG_Filtro"_s, RG_Filtro->text()},
                {u"Ed_Cod"_s, Ed_Cod->text()}},
               this);
    if (q.active())
        q.first();
}

void TF_ResultHouRelat::SB_FecharClick()
{
    close();
}
