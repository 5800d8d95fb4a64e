#include "results/U_Cost_ServRelatPre.h"

#include "periodo/RodapePeriodo.h"
#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollPage.h"
#include "results/U_Cost_ServRelat.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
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
const char* const kTipos[] = {"desp", "serv"};
const char* const kLinhasData[][4] = {
    {"and Sv_Data >= :DataI", "and Sv_Data <= :DataF"},
    {"and Sv_Finaliza >= :DataI", "and Sv_Finaliza <= :DataF"},
    {"and Sv_Codigo IN (Select", "Cs_CodReser from S_Cost_Serv", "where Cs_Finaliza >= :DataI",
     "and   Cs_Finaliza <= :DataF)"},
    {"and Sv_RecebidaDt >= :DataI", "and Sv_RecebidaDt <= :DataF"},
    {"and Sv_EntregaDt >= :DataI", "and Sv_EntregaDt <= :DataF"},
};
const char* const kLinhaOpcao[] = {nullptr, "and Sv_ClienteCod = :ppOp", "and Sv_FornCod = :ppOp",
                                   "and Sv_DespCod = :ppOp"};
const char* const kOrdens[] = {"ORDER BY Sv_Referencia", "ORDER BY Sv_ClienteFanta"};

relatorio::Cadastro CadastroDaOpcao(int opcao)
{
    switch (opcao) {
    case FiltroResultadoServ::Cliente:
    case FiltroResultadoServ::Despachante: return relatorio::Cadastro::Cliente;
    case FiltroResultadoServ::Fornecedor: return relatorio::Cadastro::Fornecedor;
    default: return relatorio::Cadastro::Nenhum;
    }
}

} // namespace

void MontaPesquisaResultadoServ(const FiltroResultadoServ& f, db::Query& q)
{
    q.close();
    q.SQL = QStringList{u"SELECT * from S_Servico"_s, u"LEFT OUTER JOIN S_Cost_Serv"_s, u"ON Sv_Codigo = Cs_CodReser"_s};
    if (f.incluiCanceladas) {
        q.SQL << u"WHERE Sv_Codigo > 0"_s;
    } else {
        // A process without a status stays in.
        q.SQL << u"WHERE (Sv_Status <> :ppSt"_s << u"    or Sv_Status is NULL)"_s;
        q.paramByName(u"ppSt"_s).setAsString(u"Canc"_s);
    }
    if (f.tipo != FiltroResultadoServ::Ambos) {
        q.SQL << u"and Sv_TipoParam = :ppTp"_s;
        q.paramByName(u"ppTp"_s).setAsString(QLatin1String(kTipos[f.tipo]));
    }
    for (const char* linha : kLinhasData[f.data])
        if (linha)
            q.SQL << QLatin1String(linha);
    // Both limits are whole days and inclusive.
    q.paramByName(u"DataI"_s).setAsDate(f.de);
    q.paramByName(u"DataF"_s).setAsDate(f.ate);
    if (f.opcao != FiltroResultadoServ::Periodo) {
        q.SQL << QLatin1String(kLinhaOpcao[f.opcao]);
        q.paramByName(u"ppOp"_s).setAsInteger(f.codigo);
    }
    q.SQL << QLatin1String(kOrdens[f.ordem]);
}

TF_Cost_ServRelatPre::TF_Cost_ServRelatPre(QWidget* owner)
    : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(u"F_Cost_ServRelatPre"_s);
    setWindowTitle(u"Relatório - Resultado"_s);
    L_Tipo = named(new QLabel(this), "L_Tipo");
    L_Tipo->hide();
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

    RG_Data = new ui::RadioGroup(u"RG_Data"_s, u"Data"_s,
                                 {u"Inclusão"_s, u"Finalização Operacional"_s, u"Finalização Financeira"_s,
                                  u"Recebida"_s, u"Entrega"_s},
                                 1, corpo);
    RG_Data->setItemIndex(FiltroResultadoServ::Inclusao);
    RG_Opcao = new ui::RadioGroup(u"RG_Opcao"_s, u"Opção"_s,
                                  {u"Período"_s, u"Cliente"_s, u"Fornecedor"_s, u"Despachante"_s}, 2, corpo);
    RG_Opcao->setItemIndex(FiltroResultadoServ::Periodo);
    GB_Nome = named(new QGroupBox(u"Período"_s, corpo), "GB_Nome");
    Ed_Nome = named(new QLineEdit(GB_Nome), "Ed_Nome");
    Ed_Nome->setReadOnly(true);
    ui::forceUpperCase(Ed_Nome);
    SB_Pesq = ui::textButton(GB_Nome, "SB_Pesq", u"..."_s, QString());
    SB_Pesq->setEnabled(false);
    auto* nome = new QHBoxLayout(GB_Nome);
    nome->addWidget(Ed_Nome, 1);
    nome->addWidget(SB_Pesq);
    RG_Tipo = new ui::RadioGroup(u"RG_Tipo"_s, u"Tipo"_s, {u"Despacho"_s, u"Serviço"_s, u"Ambos"_s}, 1, corpo);
    RG_Tipo->setItemIndex(FiltroResultadoServ::Ambos);
    RG_Ordenado = new ui::RadioGroup(u"RG_Ordenado"_s, u"Ordenado"_s, {u"Numero"_s, u"Cliente"_s}, 2, corpo);
    RG_Ordenado->setItemIndex(FiltroResultadoServ::Numero);
    CB_IncCanc = named(new QCheckBox(corpo), "CB_IncCanc");

    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(RG_Data);
    escolhas->addWidget(RG_Opcao);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(RG_Tipo);
    auto* ordem = new QVBoxLayout;
    ordem->addWidget(RG_Ordenado);
    ordem->addWidget(CB_IncCanc);
    tipo->addLayout(ordem);
    auto* caixa = new QVBoxLayout(corpo);
    caixa->addWidget(GB_Periodo);
    caixa->addLayout(escolhas);
    caixa->addWidget(GB_Nome);
    caixa->addLayout(tipo);
    relatorio::MontaRodapePeriodo(this, corpo);
    // Enter in the name runs the search.
    listKeys({Ed_Nome}, [this] { SB_IniciarClick(); });
    registerTexts();
}

TF_Cost_ServRelatPre::~TF_Cost_ServRelatPre()
{
    session().truck().qyPesq.close();
}

void TF_Cost_ServRelatPre::FormShow()
{
    QString titulo = Tr(u"Relatório"_s) + u" - "_s + Tr(u"Resultado"_s);
    if (EdPar->text() == u"pl"_s)
        titulo += u" P/L"_s;
    if (L_Tipo->text() == u"desp"_s) {
        titulo += u" - "_s + Tr(u"Despacho"_s);
        RG_Tipo->setItemIndex(FiltroResultadoServ::Despacho);
    } else if (L_Tipo->text() == u"serv"_s) {
        titulo += u" - "_s + Tr(u"Serviço"_s);
        RG_Tipo->setItemIndex(FiltroResultadoServ::Servico);
    }
    setWindowTitle(titulo);
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    // Translated as one phrase: word by word English would read "Insert Cancelled".
    CB_IncCanc->setText(Tr(u"Incluir Canceladas"_s));
}

void TF_Cost_ServRelatPre::RG_OpcaoClick()
{
    GB_Nome->setTitle(QString());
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

void TF_Cost_ServRelatPre::SB_PesqClick()
{
    const int opcao = RG_Opcao->itemIndex();
    relatorio::EscolheCadastro(this, CadastroDaOpcao(opcao), RG_Opcao->itemText(opcao), L_Cod, Ed_Nome);
}

bool TF_Cost_ServRelatPre::ValidaFiltro()
{
    ScrollBox1->setFocus();
    bool certo = ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty();
    // Both checks run, so both messages can show.
    const int opcao = RG_Opcao->itemIndex();
    if (!relatorio::ConfereCadastro(MD, CadastroDaOpcao(opcao), RG_Opcao->itemText(opcao), Ed_Nome))
        certo = false;
    return certo;
}

FiltroResultadoServ TF_Cost_ServRelatPre::Filtro() const
{
    FiltroResultadoServ f;
    f.tipo = FiltroResultadoServ::Tipo(qBound(0, RG_Tipo->itemIndex(), 2));
    f.data = FiltroResultadoServ::Data(qBound(0, RG_Data->itemIndex(), 4));
    f.de = DateEdit1->value();
    f.ate = DateEdit2->value();
    f.opcao = FiltroResultadoServ::Opcao(qBound(0, RG_Opcao->itemIndex(), 3));
    f.codigo = L_Cod->text().toInt();
    f.incluiCanceladas = CB_IncCanc->isChecked();
    f.ordem = FiltroResultadoServ::Ordem(qBound(0, RG_Ordenado->itemIndex(), 1));
    return f;
}

void TF_Cost_ServRelatPre::SB_IniciarClick()
{
    if (!ValidaFiltro())
        return;
    db::Query& q = session().truck().qyPesq;
    TF_Cost_ServRelat lista(this);
    lista.EdPar->setText(EdPar->text());
    lista.L_pp1->setText(Tr(u"Data"_s) + u": "_s + RG_Data->itemText(RG_Data->itemIndex()));
    lista.L_pp2->setText(Tr(u"Opção"_s) + u": "_s + RG_Opcao->itemText(RG_Opcao->itemIndex()));
    lista.L_De->setText(DateEdit1->dateText());
    lista.L_Ate->setText(DateEdit2->dateText());
    MontaPesquisaResultadoServ(Filtro(), q);
    const db::CloseOnExit fecha(q);
    relatorio::MostraResultado(q, MD, lista, lista.L_Qte, lista.EdQte);
}

void TF_Cost_ServRelatPre::SB_FecharClick()
{
    close();
}
