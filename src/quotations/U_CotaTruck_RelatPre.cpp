#include "quotations/U_CotaTruck_RelatPre.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Relat.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollPage.h"
#include "quotations/U_CotaTruck_Relat.h"
#include "registrations/U_CliFollowUp.h"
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

// The column each registration key compares with its code; the follow-up
// name compares with both follow-up users.
const char* const kColunasChaveCota[] = {nullptr,          "Cot_ClienteCod", "Cot_VendCod",    "Cot_CustCod",
                                         "Cot_OriCod",     "Cot_DesCod",     "Cot_TermOriCod", "Cot_TermDesCod"};
const char* const kLinhasDataCota[][2] = {
    {"and Cot_IncluData >= :DataI", "and Cot_IncluData <= :DataF"},
    {"and Cot_Transf_Data >= :DataI", "and Cot_Transf_Data <= :DataF"},
};
const char* const kSituacoesCota[] = {"Cota", "Book", "Canc"};
const char* const kViagensCota[] = {"imp", "exp", "nac"};
const char* const kOrdensCotaRelat[] = {"Order by Cot_Numero", "Order by Cot_ClienteNome"};

// The lookup of each registration key (Cliente, Vendedor, ... follow-up name).
relatorio::Cadastro CadastroDaChave(int chave)
{
    switch (chave) {
    case FiltroCotaRelat::Cliente: return relatorio::Cadastro::Cliente;
    case FiltroCotaRelat::Vendedor: return relatorio::Cadastro::Vendedor;
    case FiltroCotaRelat::Customer:
    case FiltroCotaRelat::FollowNome: return relatorio::Cadastro::Usuario;
    case FiltroCotaRelat::OriLocal:
    case FiltroCotaRelat::DesLocal: return relatorio::Cadastro::Porto;
    case FiltroCotaRelat::OriTerminal:
    case FiltroCotaRelat::DesTerminal: return relatorio::Cadastro::Terminal;
    default: return relatorio::Cadastro::Nenhum;
    }
}

} // namespace

void MontaPesquisaCotaRelat(const FiltroCotaRelat& f, db::Query& q)
{
    q.close();
    q.SQL = QStringList{u"SELECT"_s,
                        u"Cot_Codigo, Cot_IncluData, Cot_ClienteNome,"_s,
                        u"Cot_Numero, Cot_Status, Cot_TipoExpImp,"_s,
                        u"Cot_OriNome, Cot_TermOriNome, Cot_ClienteCod,"_s,
                        u"Cot_DesNome, Cot_TermDesNome"_s,
                        u"from S_CotaTruck"_s};
    if (f.chave == FiltroCotaRelat::Cotacao) {
        // The typed start of a number: "%" and "_" work as wildcards, and
        // the number's prefix index reads the same hits.
        const db::TypedPrefix texto = db::typedPrefix(q, u"Cot_Numero"_s, u"pp1"_s, f.numero);
        q.SQL << u"where "_s + texto.condition;
        if (!texto.range.isEmpty())
            q.SQL << texto.range;
        texto.bind(q);
    } else if (f.chave == FiltroCotaRelat::FollowNome) {
        q.SQL << u"where (Cot_FUPcod1 = :pp1"_s << u"   or Cot_FUPcod2 = :pp1)"_s;
        q.paramByName(u"pp1"_s).setAsInteger(f.codigo);
    } else if (f.chave > FiltroCotaRelat::Cotacao && f.chave < FiltroCotaRelat::FollowNome) {
        q.SQL << u"where "_s + QLatin1String(kColunasChaveCota[f.chave]) + u" = :pp1"_s;
        q.paramByName(u"pp1"_s).setAsInteger(f.codigo);
    } else {
        q.SQL << u"where Cot_Codigo > 0"_s;
    }
    if (f.data == FiltroCotaRelat::Inclusao || f.data == FiltroCotaRelat::Transferencia) {
        q.SQL << QLatin1String(kLinhasDataCota[f.data][0]) << QLatin1String(kLinhasDataCota[f.data][1]);
        q.paramByName(u"DataI"_s).setAsDate(f.de);
        q.paramByName(u"DataF"_s).setAsDate(f.ate);
    }
    if (f.situacao >= 0 && f.situacao < 3) {
        q.SQL << u"and Cot_Status = :ppSit"_s;
        q.paramByName(u"ppSit"_s).setAsString(QLatin1String(kSituacoesCota[f.situacao]));
    }
    if (f.follow == u"Vencidas"_s) {
        q.SQL << u"and (Cot_FUPData1 < :Dt"_s << u"  or Cot_FUPData2 < :Dt)"_s;
        q.paramByName(u"Dt"_s).setAsDate(f.hoje);
    } else if (f.follow == u"Hoje"_s) {
        q.SQL << u"and (Cot_FUPData1 = :Dt"_s << u"  or Cot_FUPData2 = :Dt)"_s;
        q.paramByName(u"Dt"_s).setAsDate(f.hoje);
    } else if (f.follow == u"Todos"_s) {
        // Either follow-up date set, on the layer's terms for the empty date.
        q.SQL << u"and ("_s + db::dateSetSql(u"Cot_FUPData1"_s, u"DtVazia"_s)
              << u"  or "_s + db::dateSetSql(u"Cot_FUPData2"_s, u"DtVazia"_s) + u")"_s;
        q.paramByName(u"DtVazia"_s).setAsDate(db::emptyDate());
    } else if (f.follow == u"Ate"_s) {
        q.SQL << u"and (Cot_FUPData1 <= :Dt"_s << u"  or Cot_FUPData2 <= :Dt)"_s;
        q.paramByName(u"Dt"_s).setAsDate(f.dtAte);
    } else if (f.follow == u"Periodo"_s) {
        q.SQL << u"and ((Cot_FUPData1 >= :DtDe"_s << u"  and Cot_FUPData1 <= :DtAte)"_s
              << u"  or (Cot_FUPData2 >= :DtDe"_s << u"  and Cot_FUPData2 <= :DtAte))"_s;
        q.paramByName(u"DtDe"_s).setAsDate(f.dtDe);
        q.paramByName(u"DtAte"_s).setAsDate(f.dtAte);
    }
    if (f.viagem >= 0 && f.viagem < 3) {
        q.SQL << u"and Cot_TipoExpImp = :ppVg"_s;
        q.paramByName(u"ppVg"_s).setAsString(QLatin1String(kViagensCota[f.viagem]));
    }
    q.SQL << QLatin1String(kOrdensCotaRelat[f.ordem == 1 ? 1 : 0]);
}

TF_CotaTruck_RelatPre::TF_CotaTruck_RelatPre(QWidget* owner)
    : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(u"F_CotaTruck_RelatPre"_s);
    setWindowTitle(u"TRUCK - Cotação Relatório"_s);
    Ed_Codi = named(new QLabel(this), "Ed_Codi");
    Ed_Codi->hide();
    EdFollow = named(new QLineEdit(u"EdFollow"_s, this), "EdFollow");
    EdFollow->hide();

    ScrollBox1 = named(new ui::ScrollPage(this), "ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    auto* corpo = new QWidget(ScrollBox1);

    RG_Pesquisa = new ui::RadioGroup(u"RG_Pesquisa"_s, u"Pesquisar"_s,
                                     {u"Cotação"_s, u"Cliente"_s, u"Vendedor"_s, u"Customer"_s, u"Origem - Local"_s,
                                      u"Destino - Local"_s, u"Origem - Terminal"_s, u"Destino - Terminal"_s,
                                      u"Follow-up Nome"_s, u"Todos"_s},
                                     2, corpo);
    RG_Pesquisa->setItemIndex(FiltroCotaRelat::Todos);
    GB_Nome = named(new QGroupBox(u"Todos"_s, corpo), "GB_Nome");
    Ed_Nome = named(new QLineEdit(u"TODOS"_s, GB_Nome), "Ed_Nome");
    Ed_Nome->setReadOnly(true);
    ui::forceUpperCase(Ed_Nome);
    SB_Chama = ui::textButton(GB_Nome, "SB_Chama", u"..."_s, QString());
    SB_Chama->setEnabled(false);
    auto* nome = new QHBoxLayout(GB_Nome);
    nome->addWidget(Ed_Nome, 1);
    nome->addWidget(SB_Chama);

    RG_Data = new ui::RadioGroup(u"RG_Data"_s, u"Datas"_s, {u"Inclusão"_s, u"Transferência"_s, u"Todos"_s}, 1, corpo);
    RG_Data->setItemIndex(FiltroCotaRelat::TodasDatas);
    GB_Periodo = named(new QGroupBox(u"Período"_s, corpo), "GB_Periodo");
    DateEdit1 = named(new ui::DateEdit(GB_Periodo), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(GB_Periodo), "DateEdit2");
    CheckBox1 = named(new QCheckBox(GB_Periodo), "CheckBox1");
    CheckBox2 = named(new QCheckBox(GB_Periodo), "CheckBox2");
    CheckBox3 = named(new QCheckBox(GB_Periodo), "CheckBox3");
    CheckBox4 = named(new QCheckBox(GB_Periodo), "CheckBox4");
    DispoePeriodo(GB_Periodo, u"De:"_s, DateEdit1, u"Até:"_s, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4);

    RG_Situacao = new ui::RadioGroup(u"RG_Situacao"_s, u"Situação"_s,
                                     {u"Cotação"_s, u"Book"_s, u"Cancelado"_s, u"Todos"_s}, 2, corpo);
    RG_Situacao->setItemIndex(3);
    RG_Viagem = new ui::RadioGroup(u"RG_Viagem"_s, u"Viagem"_s,
                                   {u"Importação"_s, u"Exportação"_s, u"Interno / Nacional"_s, u"Todos"_s}, 2, corpo);
    RG_Viagem->setItemIndex(3);
    CB_FollowUp = named(new QCheckBox(u"Follow-up"_s, corpo), "CB_FollowUp");
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar por"_s, {u"Cotação"_s, u"Cliente"_s}, 1, corpo);
    RG_Ordenar->setItemIndex(0);

    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(RG_Pesquisa, 1);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(RG_Data);
    linha2->addWidget(GB_Periodo, 1);
    auto* linha3 = new QHBoxLayout;
    linha3->addWidget(RG_Situacao);
    linha3->addWidget(RG_Viagem);
    auto* linha4 = new QHBoxLayout;
    linha4->addWidget(CB_FollowUp, 1);
    linha4->addWidget(RG_Ordenar);
    auto* caixa = new QVBoxLayout(corpo);
    caixa->addLayout(linha1);
    caixa->addWidget(GB_Nome);
    caixa->addLayout(linha2);
    caixa->addLayout(linha3);
    caixa->addLayout(linha4);
    ScrollBox1->setWidget(corpo);
    ScrollBox1->setWidgetResizable(true);

    SB_Iniciar = named(new QPushButton(u"Iniciar Pesquisa"_s, this), "SB_Iniciar");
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
    connect(RG_Data, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_DataClick(); }));
    connect(RG_Pesquisa, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_PesquisaClick(); }));
    connect(SB_Chama, &QToolButton::clicked, this, ui::guard([this] { SB_ChamaClick(); }));
    connect(CB_FollowUp, &QCheckBox::clicked, this, ui::guard([this] { CB_FollowUpClick(); }));
    connect(SB_Iniciar, &QPushButton::clicked, this, ui::guard([this] { SB_IniciarClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    // Enter in the name runs the search.
    listKeys({Ed_Nome}, [this] { SB_IniciarClick(); });
    registerTexts();
}

TF_CotaTruck_RelatPre::~TF_CotaTruck_RelatPre()
{
    session().relat().qyCota.close();
}

void TF_CotaTruck_RelatPre::FormShow()
{
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    relatorio::HabilitaPeriodo(RG_Data->itemIndex() != FiltroCotaRelat::TodasDatas, DateEdit1, DateEdit2,
                               {CheckBox1, CheckBox2, CheckBox3, CheckBox4});
    setWindowTitle(u"TRUCK - "_s + Tr(u"Cotação"_s) + u" "_s + Tr(u"Relatório"_s));
    const QString local = Tr(u"Local"_s);
    const QString terminal = Tr(u"Terminal"_s);
    const QString origem = Tr(u"Origem"_s);
    const QString destino = Tr(u"Destino"_s);
    RG_Pesquisa->item(FiltroCotaRelat::OriLocal)->setText(origem + u" - "_s + local);
    RG_Pesquisa->item(FiltroCotaRelat::DesLocal)->setText(destino + u" - "_s + local);
    RG_Pesquisa->item(FiltroCotaRelat::OriTerminal)->setText(origem + u" - "_s + terminal);
    RG_Pesquisa->item(FiltroCotaRelat::DesTerminal)->setText(destino + u" - "_s + terminal);
    RG_Pesquisa->item(FiltroCotaRelat::FollowNome)->setText(u"Follow-up "_s + Tr(u"Nome"_s));
    RG_Viagem->item(2)->setText(NomeViagem(u"nac"_s));
}

void TF_CotaTruck_RelatPre::RG_DataClick()
{
    relatorio::HabilitaPeriodo(RG_Data->itemIndex() != FiltroCotaRelat::TodasDatas, DateEdit1, DateEdit2,
                               {CheckBox1, CheckBox2, CheckBox3, CheckBox4});
}

void TF_CotaTruck_RelatPre::RG_PesquisaClick()
{
    const int chave = RG_Pesquisa->itemIndex();
    GB_Nome->setTitle(RG_Pesquisa->itemText(chave));
    SB_Chama->setEnabled(true);
    Ed_Nome->clear();
    Ed_Codi->clear();
    Ed_Nome->setReadOnly(true);
    if (chave == FiltroCotaRelat::Cotacao) {
        SB_Chama->setEnabled(false);
        Ed_Nome->setReadOnly(false);
        Ed_Nome->setFocus();
    } else if (chave == FiltroCotaRelat::Todos) {
        SB_Chama->setEnabled(false);
    } else {
        SB_ChamaClick();
    }
}

void TF_CotaTruck_RelatPre::SB_ChamaClick()
{
    const int chave = RG_Pesquisa->itemIndex();
    const relatorio::Cadastro cadastro = CadastroDaChave(chave);
    if (cadastro == relatorio::Cadastro::Nenhum)
        return;
    Ed_Nome->clear();
    Ed_Codi->clear();
    QString titulo = RG_Pesquisa->itemText(chave);
    if (chave == FiltroCotaRelat::Cliente || chave == FiltroCotaRelat::Vendedor)
        titulo = Tr(titulo);
    relatorio::EscolheCadastro(this, cadastro, titulo, Ed_Codi, Ed_Nome);
}

void TF_CotaTruck_RelatPre::CB_FollowUpClick()
{
    DtDe = QDate();
    DtAte = QDate();
    const auto limpa = [this] {
        CB_FollowUp->setChecked(false);
        CB_FollowUp->setText(u"Follow-up"_s);
        EdFollow->clear();
    };
    if (!CB_FollowUp->isChecked()) {
        limpa();
        return;
    }
    TF_CliFollowUp escolha(this);
    ui::showModal(escolha);
    if (escolha.RetornoFollowUp.isEmpty()) {
        limpa();
        return;
    }
    switch (escolha.RG_Opcao->itemIndex()) {
    case TF_CliFollowUp::Vencidas:
        CB_FollowUp->setText(Tr(u"Vencidas"_s));
        EdFollow->setText(u"Vencidas"_s);
        break;
    case TF_CliFollowUp::Hoje:
        PegaDataServidor();
        CB_FollowUp->setText(text::formatDate(session().constantes().HojeServidor));
        EdFollow->setText(u"Hoje"_s);
        break;
    case TF_CliFollowUp::Todos:
        CB_FollowUp->setText(Tr(u"Todos"_s));
        EdFollow->setText(u"Todos"_s);
        break;
    case TF_CliFollowUp::AteDia:
        CB_FollowUp->setText(Tr(u"Até"_s) + u": "_s + escolha.DateEditAte->dateText());
        EdFollow->setText(u"Ate"_s);
        DtAte = escolha.DateEditAte->value();
        break;
    case TF_CliFollowUp::Periodo:
        CB_FollowUp->setText(escolha.DateEditDe->value().toString(u"dd/MM/yy"_s) + u" - "_s
                             + escolha.DateEditAte->value().toString(u"dd/MM/yy"_s));
        EdFollow->setText(u"Periodo"_s);
        DtDe = escolha.DateEditDe->value();
        DtAte = escolha.DateEditAte->value();
        break;
    default:
        limpa();
    }
}

bool TF_CotaTruck_RelatPre::Valida()
{
    const int data = RG_Data->itemIndex();
    if (data != FiltroCotaRelat::TodasDatas && !ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty()) {
        DateEdit1->setFocus();
        return false;
    }
    // Whatever the date kind: a key with nothing chosen never reaches the search.
    const int chave = RG_Pesquisa->itemIndex();
    if (chave != FiltroCotaRelat::Todos && (Ed_Nome->text().isEmpty()
                                            || (chave != FiltroCotaRelat::Cotacao && Ed_Codi->text().isEmpty()))) {
        MD.execute(TF_Msg::caption(session().msg().Ms_NecEscolher) + u" "_s + RG_Pesquisa->itemText(chave),
                   ui::mkInformation, PegaIdioma());
        Ed_Nome->setFocus();
        return false;
    }
    return true;
}

FiltroCotaRelat TF_CotaTruck_RelatPre::Filtro() const
{
    FiltroCotaRelat f;
    f.chave = qBound(0, RG_Pesquisa->itemIndex(), int(FiltroCotaRelat::Todos));
    f.numero = Ed_Nome->text();
    f.codigo = Ed_Codi->text().toInt();
    f.data = qBound(0, RG_Data->itemIndex(), int(FiltroCotaRelat::TodasDatas));
    f.de = DateEdit1->value();
    f.ate = DateEdit2->value();
    f.situacao = RG_Situacao->itemIndex();
    f.follow = CB_FollowUp->isChecked() ? EdFollow->text() : QString();
    f.hoje = session().constantes().HojeServidor;
    f.dtDe = DtDe;
    f.dtAte = DtAte;
    f.viagem = RG_Viagem->itemIndex();
    f.ordem = RG_Ordenar->itemIndex();
    return f;
}

void TF_CotaTruck_RelatPre::SB_IniciarClick()
{
    if (!Valida())
        return;
    PegaDataServidor();
    db::Query& q = session().relat().qyCota;
    MontaPesquisaCotaRelat(Filtro(), q);
    TF_CotaTruck_Relat lista(this);
    lista.setWindowTitle(windowTitle());
    lista.L_De->setText(DateEdit1->dateText());
    lista.L_Ate->setText(DateEdit2->dateText());
    lista.Label3->setText(Tr(u"Pesquisar"_s) + u": "_s + RG_Pesquisa->itemText(RG_Pesquisa->itemIndex()));
    QString situacao = Tr(u"Situação"_s) + u": "_s + RG_Situacao->itemText(RG_Situacao->itemIndex());
    if (CB_FollowUp->isChecked())
        situacao += u" - Follow Up: "_s + CB_FollowUp->text();
    lista.Label2->setText(situacao);
    const db::CloseOnExit fecha(q);
    relatorio::MostraResultado(q, MD, lista, lista.L_Qt, lista.EdQte);
}

void TF_CotaTruck_RelatPre::SB_FecharClick()
{
    close();
}
