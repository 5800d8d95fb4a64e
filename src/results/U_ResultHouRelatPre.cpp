#include "results/U_ResultHouRelatPre.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Relat.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollPage.h"
#include "results/U_ResultHouRelat.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

const char* const kColunas[] = {
    "SELECT ",
    "Mat_Codigo,      Mat_OriPortoNome, Mat_Carga,",
    "Mat_CarregDt,    Mat_RefMaster,",
    "Mat_OriTermNome, Mat_AgenteNome,",
    "Mat_PrevSaidaDt, Mat_SaidaRealDt,",
    "Mat_InclusaoDt,  Mat_FinalOperDt,",
    "Mat_TipoExpImp,  Mat_OriTranspNome,",
    "Cs_Codigo, Cs_Finaliza, Cs_ResultMoeda",
    "from S_TruckMaster",
    "LEFT OUTER JOIN S_CostSheet",
    "ON Mat_Codigo = Cs_CodMaster",
    "WHERE Mat_TipoParam = :Tp",
};
const char* const kDatas[] = {"Mat_InclusaoDt", "Mat_SaidaRealDt", "Cs_Finaliza", "Mat_FinalOperDt"};
const char* const kOpcoes[] = {
    nullptr,
    "and Mat_OriPortoCod = :pp1",
    "and Mat_OriTermCod = :pp1",
    "and Mat_OriTranspCod = :pp1",
    "and Mat_Codigo IN (SELECT Sv_CodMaster from S_Servico where Sv_VendCod = :pp1)",
};
const char* const kCargas[] = {"LCL", "FCL", "Granel"};
const char* const kOrdens[] = {"Order by Mat_RefMaster", "Order by Mat_OriPortoNome"};

relatorio::Cadastro CadastroDoFiltro(int opcao)
{
    switch (opcao) {
    case FiltroHouse::Origem: return relatorio::Cadastro::Porto;
    case FiltroHouse::Terminal: return relatorio::Cadastro::Terminal;
    case FiltroHouse::Transportadora: return relatorio::Cadastro::Fornecedor;
    case FiltroHouse::Vendedor: return relatorio::Cadastro::Vendedor;
    default: return relatorio::Cadastro::Nenhum;
    }
}

// The edition that opens on the user's own seller.
bool VendedorDoUsuario()
{
    const TF_Constantes& k = session().constantes();
    return k.EdTemp == u"TruckVESKBOLIVIA"_s && !k.EVendCod.isEmpty();
}

} // namespace

void MontaPesquisaHouse(const FiltroHouse& f, db::Query& q)
{
    q.close();
    q.SQL.clear();
    for (const char* l : kColunas)
        q.SQL << QString::fromUtf8(l);
    q.paramByName(u"Tp"_s).setAsString(u"truck"_s);
    const QString data = QLatin1String(kDatas[f.data]);
    // Both ends are whole days and inclusive.
    q.SQL << u"and "_s + data + u" >= :DataI"_s << u"and "_s + data + u" <= :DataF"_s;
    q.paramByName(u"DataI"_s).setAsDate(f.de);
    q.paramByName(u"DataF"_s).setAsDate(f.ate);
    if (f.opcao != FiltroHouse::Periodo) {
        q.SQL << QLatin1String(kOpcoes[f.opcao]);
        q.paramByName(u"pp1"_s).setAsInteger(f.codigo);
    }
    if (!f.carga.isEmpty()) {
        q.SQL << u"and Mat_Carga = :ppCa"_s;
        q.paramByName(u"ppCa"_s).setAsString(f.carga);
    }
    q.SQL << QLatin1String(kOrdens[f.ordem]);
}

TF_ResultHouRelatPre::TF_ResultHouRelatPre(QWidget* owner)
    : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(u"F_ResultHouRelatPre"_s);
    setWindowTitle(u"Resultado por House (Rateio)"_s);
    Ed_Cod = named(new QLineEdit(this), "Ed_Cod");
    Ed_Cod->hide();

    ScrollBox1 = named(new ui::ScrollPage(this), "ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    auto* corpo = new QWidget(ScrollBox1);

    RG_Filtro = new ui::RadioGroup(u"RG_Filtro"_s, u"Filtro:"_s,
                                   {u"Período"_s, u"Origem"_s, u"Terminal"_s, u"Transportadora"_s, u"Vendedor"_s}, 2,
                                   corpo);
    RG_Filtro->setItemIndex(FiltroHouse::Periodo);
    GB_Nome = named(new QGroupBox(u"Período:"_s, corpo), "GB_Nome");
    Ed_Nome = named(new QLineEdit(GB_Nome), "Ed_Nome");
    Ed_Nome->setReadOnly(true);
    ui::forceUpperCase(Ed_Nome);
    SB_Chama = ui::textButton(GB_Nome, "SB_Chama", u"..."_s, u"Escolhe parametro para esta Pesquisa"_s);
    SB_Chama->setEnabled(false);
    auto* nome = new QHBoxLayout(GB_Nome);
    nome->addWidget(Ed_Nome, 1);
    nome->addWidget(SB_Chama);

    RG_Periodo = new ui::RadioGroup(
        u"RG_Periodo"_s, u"Período:"_s,
        {u"Inclusão"_s, u"Saída Efetiva"_s, u"Finalização Financeira"_s, u"Finalização Operacional"_s}, 1, corpo);
    RG_Periodo->setItemIndex(FiltroHouse::Inclusao);
    GB_Datas = named(new QGroupBox(corpo), "GB_Datas");
    DateEdit1 = named(new ui::DateEdit(GB_Datas), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(GB_Datas), "DateEdit2");
    DateEdit1->clear();
    DateEdit2->clear();
    CheckBox1 = named(new QCheckBox(GB_Datas), "CheckBox1");
    CheckBox2 = named(new QCheckBox(GB_Datas), "CheckBox2");
    CheckBox3 = named(new QCheckBox(GB_Datas), "CheckBox3");
    CheckBox4 = named(new QCheckBox(GB_Datas), "CheckBox4");
    DispoePeriodo(GB_Datas, u"De"_s, DateEdit1, u"Até"_s, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4);

    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar:"_s, {u"Referência - Master"_s, u"Origem"_s}, 1, corpo);
    RG_Ordenar->setItemIndex(FiltroHouse::OrigemNome);
    RG_Valores = new ui::RadioGroup(u"RG_Valores"_s, u"Valores"_s,
                                    {u"Somente COLLECT"_s, u"Somente PREPAID"_s, u"Todos"_s}, 1, corpo);
    RG_Valores->setItemIndex(2);
    RG_Carga = new ui::RadioGroup(u"RG_Carga"_s, u"Carga"_s, {u"LCL"_s, u"FCL"_s, u"Granel"_s, u"ALL"_s}, 2, corpo);
    RG_Carga->setItemIndex(3);

    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(RG_Filtro);
    linha1->addWidget(RG_Periodo);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(RG_Ordenar);
    linha2->addWidget(RG_Valores);
    linha2->addWidget(RG_Carga);
    auto* caixa = new QVBoxLayout(corpo);
    caixa->addLayout(linha1);
    caixa->addWidget(GB_Nome);
    caixa->addWidget(GB_Datas);
    caixa->addLayout(linha2);
    ScrollBox1->setWidget(corpo);
    ScrollBox1->setWidgetResizable(true);

    SB_Iniciar = named(new QPushButton(u"Iniciar Pesquisa"_s, this), "SB_Iniciar");
    SB_Iniciar->setToolTip(u"Inicia Relatório"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Iniciar);
    botoes->addStretch();
    botoes->addWidget(SB_Calendario);
    botoes->addWidget(SB_Calculadora);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(ScrollBox1, 1);
    box->addLayout(botoes);

    LigaPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4, DateEdit1, DateEdit2);
    connect(RG_Filtro, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_FiltroClick(); }));
    connect(SB_Chama, &QToolButton::clicked, this, ui::guard([this] { SB_ChamaClick(); }));
    connect(SB_Iniciar, &QPushButton::clicked, this, ui::guard([this] { SB_IniciarClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    registerTexts();
}

TF_ResultHouRelatPre::~TF_ResultHouRelatPre()
{
    session().relat().qyResult.close();
}

void TF_ResultHouRelatPre::FormShow()
{
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    RG_Valores->item(0)->setText(Tr(u"Somente"_s) + u" COLLECT"_s);
    RG_Valores->item(1)->setText(Tr(u"Somente"_s) + u" PREPAID"_s);
    RG_Valores->item(2)->setText(Tr(u"Todos"_s));
    RG_Valores->setItemIndex(2);
    Ed_Nome->setText(Tr(u"Período"_s));
    setWindowTitle(Tr(u"Resultado por House (Rateio)"_s));
    RG_Ordenar->item(0)->setText(Tr(u"Referência"_s) + u" - Master"_s);
    // A default of the edition; the user may still choose another filter.
    if (VendedorDoUsuario()) {
        RG_Filtro->setItemIndex(FiltroHouse::Vendedor);
        RG_FiltroClick();
    }
    Ed_Nome->setFocus();
}

void TF_ResultHouRelatPre::RG_FiltroClick()
{
    const int opcao = RG_Filtro->itemIndex();
    GB_Nome->setTitle(RG_Filtro->itemText(opcao));
    Ed_Nome->setReadOnly(true);
    Ed_Nome->clear();
    if (opcao == FiltroHouse::Periodo) {
        // Ed_Cod keeps what it held; this filter does not read it.
        SB_Chama->setEnabled(false);
        Ed_Nome->setText(Tr(u"Período"_s));
    } else if (opcao == FiltroHouse::Vendedor && VendedorDoUsuario()) {
        const TF_Constantes& k = session().constantes();
        Ed_Cod->setText(k.EVendCod);
        Ed_Nome->setText(k.EVendNome);
    } else if (opcao > FiltroHouse::Periodo) {
        SB_Chama->setEnabled(true);
        SB_ChamaClick();
    }
    ScrollBox1->setFocus();
}

void TF_ResultHouRelatPre::SB_ChamaClick()
{
    Ed_Nome->clear();
    Ed_Cod->clear();
    const int opcao = RG_Filtro->itemIndex();
    QLabel codigo;
    if (relatorio::EscolheCadastro(this, CadastroDoFiltro(opcao), Tr(RG_Filtro->itemText(opcao)), &codigo, Ed_Nome))
        Ed_Cod->setText(codigo.text());
}

bool TF_ResultHouRelatPre::Valida()
{
    ScrollBox1->setFocus();
    const TF_Msg& msg = session().msg();
    if (!DateEdit1->value().isValid()) {
        MD.execute(TF_Msg::caption(msg.Ms_DtIniInval), ui::mkError, PegaIdioma());
        DateEdit1->setFocus();
        return false;
    }
    if (!DateEdit2->value().isValid()) {
        MD.execute(TF_Msg::caption(msg.Ms_DtFinInval), ui::mkError, PegaIdioma());
        DateEdit2->setFocus();
        return false;
    }
    if (DateEdit2->value() < DateEdit1->value()) {
        MD.execute(TF_Msg::caption(msg.Ms_DtIniMaiorFinal), ui::mkInformation, PegaIdioma());
        DateEdit1->setFocus();
        return false;
    }
    if (Ed_Nome->text().isEmpty()) {
        MD.execute(TF_Msg::caption(msg.Ms_NecEscolher) + u" "_s + RG_Filtro->itemText(RG_Filtro->itemIndex()),
                   ui::mkInformation, PegaIdioma());
        Ed_Nome->setFocus();
        return false;
    }
    return true;
}

FiltroHouse TF_ResultHouRelatPre::Filtro() const
{
    FiltroHouse f;
    f.data = FiltroHouse::Data(qBound(0, RG_Periodo->itemIndex(), 3));
    f.de = DateEdit1->value();
    f.ate = DateEdit2->value();
    f.opcao = FiltroHouse::Opcao(qBound(0, RG_Filtro->itemIndex(), 4));
    f.codigo = Ed_Cod->text().toInt();
    const int carga = RG_Carga->itemIndex();
    f.carga = carga >= 0 && carga < 3 ? QLatin1String(kCargas[carga]) : QString();
    f.ordem = FiltroHouse::Ordem(qBound(0, RG_Ordenar->itemIndex(), 1));
    return f;
}

QString TF_ResultHouRelatPre::Lado() const
{
    switch (RG_Valores->itemIndex()) {
    case 0: return u"COLLECT"_s;
    case 1: return u"PREPAID"_s;
    default: return {};
    }
}

void TF_ResultHouRelatPre::SB_IniciarClick()
{
    if (!Valida())
        return;
    db::Query& q = session().relat().qyResult;
    MontaPesquisaHouse(Filtro(), q);
    const db::CloseOnExit fecha(q);
    TF_ResultHouRelat lista(this);
    lista.setWindowTitle(windowTitle());
    lista.L_De->setText(DateEdit1->dateText());
    lista.L_Ate->setText(DateEdit2->dateText());
    const int opcao = RG_Filtro->itemIndex();
    lista.L_pp1->setText(RG_Filtro->itemText(opcao) + u" "_s + Ed_Nome->text());
    lista.L_pp2->setText(RG_Periodo->itemText(RG_Periodo->itemIndex()));
    lista.RG_Filtro->setText(QString::number(opcao));
    lista.Ed_Cod->setText(Ed_Cod->text());
    lista.Edit_Pgto->setText(Lado());
    relatorio::MostraResultado(q, MD, lista, lista.L_Qte, lista.EdQte);
}

void TF_ResultHouRelatPre::SB_FecharClick()
{
    close();
}
