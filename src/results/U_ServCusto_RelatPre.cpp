#include "results/U_ServCusto_RelatPre.h"

#include "periodo/RodapePeriodo.h"
#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollPage.h"
#include "results/U_ServCusto_Relat.h"
#include "periodo/RelatorioPeriodo.h"
#include "periodo/ConceitosPeriodo.h"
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
const char* const kServCustoLinhaOpcao[] = {nullptr, "and Sv_OrigemCod = :ppOp", "and Sv_ClienteCod = :ppOp",
                                            "and Sv_FornCod = :ppOp"};
const char* const kServCustoOrdens[] = {"Order by Sv_Referencia", "Order by Sv_OrigemNome"};

relatorio::Cadastro CadastroServCusto(int opcao)
{
    switch (opcao) {
    case FiltroServCusto::Origem: return relatorio::Cadastro::Porto;
    case FiltroServCusto::Cliente: return relatorio::Cadastro::Cliente;
    case FiltroServCusto::Fornecedor: return relatorio::Cadastro::Fornecedor;
    default: return relatorio::Cadastro::Nenhum;
    }
}

} // namespace

void MontaPesquisaServCusto(const FiltroServCusto& f, db::Query& q)
{
    q.close();
    q.SQL = QStringList{u"SELECT * from S_Servico"_s, u"LEFT OUTER JOIN S_Custo"_s, u"ON Sv_Codigo = Cus_CodServ"_s,
                        u"where Sv_TipoParam = :ppTp"_s};
    q.paramByName(u"ppTp"_s).setAsString(f.tipo);
    switch (f.data) {
    case FiltroServCusto::Inclusao: q.SQL << u"and Sv_Data >= :DataI"_s << u"and Sv_Data <= :DataF"_s; break;
    case FiltroServCusto::Operacional:
        q.SQL << u"and Sv_Finaliza >= :DataI"_s << u"and Sv_Finaliza <= :DataF"_s;
        break;
    case FiltroServCusto::Pagamento:
        // A process is found when any of its fourteen slots was paid within the period.
        q.SQL << conceitos::LinhasPagamento(u"Sv_Codigo"_s, u"S_Custo"_s, u"Cus_CodServ"_s, u"Cus"_s);
        break;
    }
    // Both limits are whole days at midnight, and inclusive.
    q.paramByName(u"DataI"_s).setAsDate(f.de);
    q.paramByName(u"DataF"_s).setAsDate(f.ate);
    if (f.opcao != FiltroServCusto::Periodo) {
        q.SQL << QLatin1String(kServCustoLinhaOpcao[f.opcao]);
        q.paramByName(u"ppOp"_s).setAsInteger(f.codigo);
    }
    q.SQL << QLatin1String(kServCustoOrdens[f.ordem]);
}

TF_ServCusto_RelatPre::TF_ServCusto_RelatPre(QWidget* owner)
    : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(u"F_ServCusto_RelatPre"_s);
    setWindowTitle(u"Relatório - Custos"_s);
    EdPar = named(new QLineEdit(this), "EdPar");
    EdPar->hide();
    L_Cod = named(new QLabel(this), "L_Cod");
    L_Cod->hide();

    ScrollBox1 = named(new ui::ScrollPage(this), "ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    auto* corpo = new QWidget(ScrollBox1);

    RG_Data = new ui::RadioGroup(u"RG_Data"_s, u"Data"_s, {u"Inclusão"_s, u"Operacional"_s, u"Pagamento"_s}, 1, corpo);
    RG_Data->setItemIndex(FiltroServCusto::Inclusao);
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

    RG_Opcao = new ui::RadioGroup(u"RG_Opcao"_s, u"Opção"_s,
                                  {u"Período"_s, u"Origem"_s, u"Cliente"_s, u"Fornecedor"_s}, 2, corpo);
    RG_Opcao->setItemIndex(FiltroServCusto::Periodo);
    GB_Nome = named(new QGroupBox(u"Período"_s, corpo), "GB_Nome");
    Ed_Nome = named(new QLineEdit(GB_Nome), "Ed_Nome");
    Ed_Nome->setReadOnly(true);
    ui::forceUpperCase(Ed_Nome);
    SB_Pesq = ui::textButton(GB_Nome, "SB_Pesq", u"..."_s, QString());
    SB_Pesq->setEnabled(false);
    auto* nome = new QHBoxLayout(GB_Nome);
    nome->addWidget(Ed_Nome, 1);
    nome->addWidget(SB_Pesq);
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar por"_s, {u"Referência"_s, u"Origem"_s}, 2, corpo);
    RG_Ordenar->setItemIndex(FiltroServCusto::Referencia);

    auto* topo = new QHBoxLayout;
    topo->addWidget(RG_Data);
    topo->addWidget(GB_Periodo, 1);
    auto* caixa = new QVBoxLayout(corpo);
    caixa->addLayout(topo);
    caixa->addWidget(RG_Opcao);
    caixa->addWidget(GB_Nome);
    caixa->addWidget(RG_Ordenar);
    relatorio::MontaRodapePeriodo(this, corpo);
    // Enter in the name runs the search.
    listKeys({Ed_Nome}, [this] { SB_IniciarClick(); });
    registerTexts();
}

TF_ServCusto_RelatPre::~TF_ServCusto_RelatPre()
{
    session().truck().qyPesq.close();
}

void TF_ServCusto_RelatPre::FormShow()
{
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    QString titulo = Tr(u"Relatório"_s) + u" "_s + Tr(u"Custos"_s) + u" - "_s;
    if (EdPar->text() == u"serv"_s)
        titulo += Tr(u"Serviço"_s);
    else if (EdPar->text() == u"desp"_s)
        titulo += Tr(u"Despacho"_s);
    setWindowTitle(titulo);
}

void TF_ServCusto_RelatPre::RG_OpcaoClick()
{
    GB_Nome->setTitle(QString());
    L_Cod->clear();
    Ed_Nome->clear();
    SB_Pesq->setToolTip(QString());
    SB_Pesq->setEnabled(false);
    Ed_Nome->setReadOnly(true);
    GB_Nome->setTitle(RG_Opcao->itemText(RG_Opcao->itemIndex()));
    if (CadastroServCusto(RG_Opcao->itemIndex()) != relatorio::Cadastro::Nenhum) {
        SB_Pesq->setEnabled(true);
        // What the pointer over the button tells.
        SB_Pesq->setToolTip(GB_Nome->title());
        SB_PesqClick();
    }
    ScrollBox1->setFocus();
}

void TF_ServCusto_RelatPre::SB_PesqClick()
{
    const int opcao = RG_Opcao->itemIndex();
    relatorio::EscolheCadastro(this, CadastroServCusto(opcao), RG_Opcao->itemText(opcao), L_Cod, Ed_Nome);
}

bool TF_ServCusto_RelatPre::ValidaFiltro()
{
    ScrollBox1->setFocus();
    bool certo = ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty();
    // Both checks run, so both messages can show.
    const int opcao = RG_Opcao->itemIndex();
    if (!relatorio::ConfereCadastro(MD, CadastroServCusto(opcao), RG_Opcao->itemText(opcao), Ed_Nome))
        certo = false;
    return certo;
}

FiltroServCusto TF_ServCusto_RelatPre::Filtro() const
{
    FiltroServCusto f;
    f.tipo = EdPar->text();
    f.data = FiltroServCusto::Data(qBound(0, RG_Data->itemIndex(), 2));
    f.de = DateEdit1->value();
    f.ate = DateEdit2->value();
    f.opcao = FiltroServCusto::Opcao(qBound(0, RG_Opcao->itemIndex(), 3));
    f.codigo = L_Cod->text().toInt();
    f.ordem = FiltroServCusto::Ordem(qBound(0, RG_Ordenar->itemIndex(), 1));
    return f;
}

void TF_ServCusto_RelatPre::SB_IniciarClick()
{
    if (!ValidaFiltro())
        return;
    db::Query& q = session().truck().qyPesq;
    TF_ServCusto_Relat lista(this);
    lista.setWindowTitle(windowTitle());
    lista.L_pp1->setText(Tr(u"Data"_s) + u": "_s + RG_Data->itemText(RG_Data->itemIndex()));
    lista.L_pp2->setText(Tr(u"Opção"_s) + u": "_s + RG_Opcao->itemText(RG_Opcao->itemIndex()));
    lista.L_De->setText(DateEdit1->dateText());
    lista.L_Ate->setText(DateEdit2->dateText());
    lista.Ed_Data->setText(QString::number(RG_Data->itemIndex()));
    MontaPesquisaServCusto(Filtro(), q);
    const db::CloseOnExit fecha(q);
    relatorio::MostraResultado(q, MD, lista, lista.L_Qte, lista.EdQte);
}

void TF_ServCusto_RelatPre::SB_FecharClick()
{
    close();
}
