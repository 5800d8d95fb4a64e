#include "results/U_ResultPeriodoPre.h"

#include "periodo/RodapePeriodo.h"
#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollPage.h"
#include "results/U_ResultPeriodo.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// The lines of each choice; the values are always bound.
const char* const kLinhasData[][2] = {
    {"and Mat_InclusaoDt >= :DataI", "and Mat_InclusaoDt <= :DataF"},
    {"and Mat_SaidaRealDt >= :DataI", "and Mat_SaidaRealDt <= :DataF"},
};
const char* const kLinhaOpcao[] = {nullptr, "and Mat_OriPortoCod = :ppOp", "and Mat_OriTermCod = :ppOp",
                                   "and Mat_OriTranspCod = :ppOp"};
const char* const kModais[] = {"imp", "exp", "nac"};
const char* const kOrdensResultado[] = {"Order by Mat_RefMaster", "Order by Mat_OriPortoNome"};

relatorio::Cadastro CadastroDaOpcao(int opcao)
{
    switch (opcao) {
    case FiltroResultado::Origem: return relatorio::Cadastro::Porto;
    case FiltroResultado::Terminal: return relatorio::Cadastro::Terminal;
    case FiltroResultado::Transportadora: return relatorio::Cadastro::Fornecedor;
    default: return relatorio::Cadastro::Nenhum;
    }
}

} // namespace

void MontaPesquisaResultado(const FiltroResultado& f, db::Query& q)
{
    q.close();
    q.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"LEFT OUTER JOIN S_CostSheet"_s,
                        u"ON Mat_Codigo = Cs_CodMaster"_s, u"WHERE Mat_TipoParam = :ppTp"_s};
    q.paramByName(u"ppTp"_s).setAsString(u"truck"_s);
    if (f.data != FiltroResultado::Todas) {
        q.SQL << QLatin1String(kLinhasData[f.data][0]) << QLatin1String(kLinhasData[f.data][1]);
        // Both limits are whole days and inclusive.
        q.paramByName(u"DataI"_s).setAsDate(f.de);
        q.paramByName(u"DataF"_s).setAsDate(f.ate);
    }
    if (f.opcao != FiltroResultado::Periodo) {
        q.SQL << QLatin1String(kLinhaOpcao[f.opcao]);
        q.paramByName(u"ppOp"_s).setAsInteger(f.codigo);
    }
    if (!f.modal.isEmpty()) {
        q.SQL << u"and Mat_TipoExpImp = :pp1"_s;
        q.paramByName(u"pp1"_s).setAsString(f.modal);
    }
    if (!f.direto) {
        // One closed condition: the branch port or a port listed for the user.
        q.SQL << u"and (Mat_OriPortoCod = :ppD1"_s << u"  or Mat_OriPortoCod IN"_s
              << u"(SELECT SP_CodPorto from SenhaPorto"_s << u"  where SP_CodSenha = :ppSen))"_s;
        q.paramByName(u"ppD1"_s).setAsInteger(f.filial);
        q.paramByName(u"ppSen"_s).setAsInteger(f.usuario);
    }
    q.SQL << QLatin1String(kOrdensResultado[f.ordem]);
}

TF_ResultPeriodoPre::TF_ResultPeriodoPre(QWidget* owner) : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(u"F_ResultPeriodoPre"_s);
    setWindowTitle(u"Relatório - Resultado"_s);
    EdPar = named(new QLineEdit(this), "EdPar");
    EdPar->hide();
    L_Cod = named(new QLabel(this), "L_Cod");
    L_Cod->hide();

    ScrollBox1 = named(new ui::ScrollPage(this), "ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    auto* corpo = new QWidget(ScrollBox1);

    GB_Periodo = named(new QGroupBox(u"Período"_s, corpo), "GB_Periodo");
    DateEdit1 = named(new ui::DateEdit(GB_Periodo), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(GB_Periodo), "DateEdit2");
    DateEdit1->clear();
    DateEdit2->clear();
    CheckBox1 = named(new QCheckBox(GB_Periodo), "CheckBox1");
    CheckBox2 = named(new QCheckBox(GB_Periodo), "CheckBox2");
    CheckBox3 = named(new QCheckBox(GB_Periodo), "CheckBox3");
    CheckBox4 = named(new QCheckBox(GB_Periodo), "CheckBox4");
    DispoePeriodo(GB_Periodo, u"De"_s, DateEdit1, u"Até"_s, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4);

    RG_Data = new ui::RadioGroup(u"RG_Data"_s, u"Data"_s, {u"Inclusão"_s, u"Saída Efetiva"_s, u"ALL"_s}, 1, corpo);
    RG_Data->setItemIndex(FiltroResultado::Inclusao);
    RG_Opcao = new ui::RadioGroup(u"RG_Opcao"_s, u"Opção"_s,
                                  {u"Período"_s, u"Origem"_s, u"Terminal"_s, u"Transportadora"_s}, 2, corpo);
    RG_Opcao->setItemIndex(FiltroResultado::Periodo);
    GB_Nome = named(new QGroupBox(u"Período"_s, corpo), "GB_Nome");
    Ed_Nome = named(new QLineEdit(GB_Nome), "Ed_Nome");
    Ed_Nome->setReadOnly(true);
    ui::forceUpperCase(Ed_Nome);
    SB_Pesq = ui::textButton(GB_Nome, "SB_Pesq", u"..."_s, QString());
    SB_Pesq->setEnabled(false);
    auto* nome = new QHBoxLayout(GB_Nome);
    nome->addWidget(Ed_Nome, 1);
    nome->addWidget(SB_Pesq);
    RG_Modal = new ui::RadioGroup(u"RG_Modal"_s, u"Modalidade"_s, {u"IMP"_s, u"EXP"_s, u"NAC"_s, u"ALL"_s}, 2, corpo);
    RG_Modal->setItemIndex(3);
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar por"_s, {u"Referência"_s, u"Origem"_s}, 1, corpo);
    RG_Ordenar->setItemIndex(FiltroResultado::Referencia);

    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(RG_Data);
    escolhas->addWidget(RG_Opcao);
    auto* direcao = new QHBoxLayout;
    direcao->addWidget(RG_Modal);
    direcao->addWidget(RG_Ordenar);
    auto* caixa = new QVBoxLayout(corpo);
    caixa->addWidget(GB_Periodo);
    caixa->addLayout(escolhas);
    caixa->addWidget(GB_Nome);
    caixa->addLayout(direcao);
    relatorio::MontaRodapePeriodo(this, corpo);
    connect(RG_Data, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_DataClick(); }));
    // Enter in the name runs the search.
    listKeys({Ed_Nome}, [this] { SB_IniciarClick(); });
    registerTexts();
}

TF_ResultPeriodoPre::~TF_ResultPeriodoPre()
{
    session().truck().qyPesq.close();
}

void TF_ResultPeriodoPre::FormShow()
{
    QString titulo = Tr(u"Relatório"_s) + u" - "_s + Tr(u"Resultado"_s);
    if (EdPar->text() == u"Mas"_s)
        titulo += u" Master"_s;
    else if (EdPar->text() == u"PL"_s)
        titulo += u" P/L"_s;
    setWindowTitle(titulo);
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
}

void TF_ResultPeriodoPre::RG_DataClick()
{
    relatorio::HabilitaPeriodo(RG_Data->itemIndex() != FiltroResultado::Todas, DateEdit1, DateEdit2,
                               {CheckBox1, CheckBox2, CheckBox3, CheckBox4});
}

void TF_ResultPeriodoPre::RG_OpcaoClick()
{
    L_Cod->clear();
    Ed_Nome->clear();
    SB_Pesq->setToolTip(QString());
    SB_Pesq->setEnabled(false);
    Ed_Nome->setReadOnly(true);
    GB_Nome->setTitle(RG_Opcao->itemText(RG_Opcao->itemIndex()));
    if (CadastroDaOpcao(RG_Opcao->itemIndex()) != relatorio::Cadastro::Nenhum) {
        SB_Pesq->setEnabled(true);
        // What the pointer over the button tells.
        SB_Pesq->setToolTip(GB_Nome->title());
        SB_PesqClick();
    }
    ScrollBox1->setFocus();
}

void TF_ResultPeriodoPre::SB_PesqClick()
{
    const int opcao = RG_Opcao->itemIndex();
    relatorio::EscolheCadastro(this, CadastroDaOpcao(opcao), RG_Opcao->itemText(opcao), L_Cod, Ed_Nome);
}

bool TF_ResultPeriodoPre::Valida()
{
    ScrollBox1->setFocus();
    bool certo = true;
    if (RG_Data->itemIndex() != FiltroResultado::Todas)
        certo = ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty();
    // Both checks run, so both messages can show.
    const int opcao = RG_Opcao->itemIndex();
    if (!relatorio::ConfereCadastro(MD, CadastroDaOpcao(opcao), RG_Opcao->itemText(opcao), Ed_Nome))
        certo = false;
    return certo;
}

FiltroResultado TF_ResultPeriodoPre::Filtro() const
{
    const TF_Constantes& k = session().constantes();
    FiltroResultado f;
    f.data = FiltroResultado::Data(qBound(0, RG_Data->itemIndex(), 2));
    f.de = DateEdit1->value();
    f.ate = DateEdit2->value();
    f.opcao = FiltroResultado::Opcao(qBound(0, RG_Opcao->itemIndex(), 3));
    f.codigo = L_Cod->text().toInt();
    const int modal = RG_Modal->itemIndex();
    f.modal = modal >= 0 && modal < 3 ? QLatin1String(kModais[modal]) : QString();
    f.direto = k.EFilialNome == u"DIRETO"_s;
    f.filial = k.EFilialCod.toInt();
    f.usuario = k.EUsuCodigo.toInt();
    f.ordem = FiltroResultado::Ordem(qBound(0, RG_Ordenar->itemIndex(), 1));
    return f;
}

void TF_ResultPeriodoPre::SB_IniciarClick()
{
    if (!Valida())
        return;
    db::Query& q = session().truck().qyPesq;
    TF_ResultPeriodo lista(this);
    lista.EdPar->setText(EdPar->text());
    lista.L_pp1->setText(Tr(u"Data"_s) + u": "_s + RG_Data->itemText(RG_Data->itemIndex()));
    lista.L_pp2->setText(Tr(u"Opção"_s) + u": "_s + RG_Opcao->itemText(RG_Opcao->itemIndex()));
    lista.L_De->setText(DateEdit1->dateText());
    lista.L_Ate->setText(DateEdit2->dateText());
    const FiltroResultado f = Filtro();
    MontaPesquisaResultado(f, q);
    {
        const db::CloseOnExit fecha(q);
        relatorio::MostraResultado(q, MD, lista, lista.L_Qte, lista.EdQte, relatorio::SemLinhasDaFilial(!f.direto));
    }
}

void TF_ResultPeriodoPre::SB_FecharClick()
{
    close();
}
