/*
 * Builds the SQL search for trucking masters from the choices made on a filter screen, and passes
 * the choices on to the list that shows the result. One Descricao, built once, holds the SQL
 * fragments and the captions. The radio indexes on screen are positions in its lists, so the enums
 * of FiltroHouse and those lists must keep the same order. ConfereFiltro refuses a bad period or
 * an empty name, MontaLista turns the indexes into a FiltroHouse, and MontaPesquisaHouse appends
 * the matching fragments and binds their values. PreparaLista hands over what the search does not
 * use, such as the side of the amounts.
 */
#include "results/U_ResultHouRelatPre.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "results/U_ResultHouRelat.h"
#include "results/U_ResultHouRelatExcel.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace relatorio {

namespace {

// The entries of datas, opcoes, grupos and ordens are found by position, so a new one goes at the
// end of its list together with a new value in the enum of FiltroHouse.
Descricao MontaDescricaoResultHouse()
{
    Descricao d;
    d.titulo = u"Resultado por House (Rateio)"_s;
    d.tituloLista = u"Result"_s;
    d.contados = u"Master"_s;
    d.tipo = u"truck"_s;
    // The outer join keeps a master that has no cost sheet, with its Cs_ columns null; a master
    // with two sheets comes as two rows. The WHERE stands here already, which is why each
    // condition added later can start with "and".
    d.base = {u"SELECT "_s,
              u"Mat_Codigo,      Mat_OriPortoNome, Mat_Carga,"_s,
              u"Mat_CarregDt,    Mat_RefMaster,"_s,
              u"Mat_OriTermNome, Mat_AgenteNome,"_s,
              u"Mat_PrevSaidaDt, Mat_SaidaRealDt,"_s,
              u"Mat_InclusaoDt,  Mat_FinalOperDt,"_s,
              u"Mat_TipoExpImp,  Mat_OriTranspNome,"_s,
              u"Cs_Codigo, Cs_Finaliza, Cs_ResultMoeda"_s,
              u"from S_TruckMaster"_s,
              u"LEFT OUTER JOIN S_CostSheet"_s,
              u"ON Mat_Codigo = Cs_CodMaster"_s,
              u"WHERE Mat_TipoParam = :Tp"_s};
    // Same order as FiltroHouse::Data. Choosing Cs_Finaliza also drops the masters without a cost
    // sheet, because a null date meets neither limit.
    const std::pair<QString, QString> datas[] = {{u"Inclusão"_s, u"Mat_InclusaoDt"_s},
                                                 {u"Saída Efetiva"_s, u"Mat_SaidaRealDt"_s},
                                                 {u"Finalização Financeira"_s, u"Cs_Finaliza"_s},
                                                 {u"Finalização Operacional"_s, u"Mat_FinalOperDt"_s}};
    for (const auto& [texto, coluna] : datas)
        d.datas.push_back({texto, {u"and "_s + coluna + u" >= :DataI"_s, u"and "_s + coluna + u" <= :DataF"_s}});
    // Same order as FiltroHouse::Opcao. The first entry has no lines and adds no condition; the
    // others all name :pp1, so one bind of the chosen code serves whichever is picked.
    d.opcoes = {
        {u"Período"_s, Cadastro::Nenhum, {}, {}},
        {u"Origem"_s, Cadastro::Porto, {u"and Mat_OriPortoCod = :pp1"_s}, {}},
        {u"Terminal"_s, Cadastro::Terminal, {u"and Mat_OriTermCod = :pp1"_s}, {}},
        {u"Transportadora"_s, Cadastro::Fornecedor, {u"and Mat_OriTranspCod = :pp1"_s}, {}},
        // A master with any house of the seller, once.
        {u"Vendedor"_s, Cadastro::Vendedor,
         {u"and Mat_Codigo IN (SELECT Sv_CodMaster from S_Servico where Sv_VendCod = :pp1)"_s}, {}},
    };
    // The side of the amounts is the export's; the load kind narrows the search.
    const QStringList carga{u"and Mat_Carga = :ppCa"_s};
    d.grupos = {{u"RG_Valores"_s,
                 u"Valores"_s,
                 {u"Somente COLLECT"_s, u"Somente PREPAID"_s, u"Todos"_s},
                 2,
                 {},
                 {},
                 {u"COLLECT"_s, u"PREPAID"_s}},
                {u"RG_Carga"_s,
                 u"Carga"_s,
                 {u"LCL"_s, u"FCL"_s, u"Granel"_s, u"ALL"_s},
                 3,
                 {carga, carga, carga, {}},
                 u"ppCa"_s,
                 {u"LCL"_s, u"FCL"_s, u"Granel"_s}}};
    // Each order ends with what makes a row unique (the master and its
    // sheet), so rows tied in it come alike in the list and in its export.
    d.ordens = {{u"Referência - Master"_s, u"Order by Mat_RefMaster, Mat_Codigo, Cs_Codigo"_s},
                {u"Origem"_s, u"Order by Mat_OriPortoNome, Mat_Codigo, Cs_Codigo"_s}};
    d.grade = {{u"Mat_RefMaster"_s, u"Ref Master"_s, 90},         {u"Mat_OriPortoNome"_s, u"Origem"_s, 140},
               {u"Mat_OriTermNome"_s, u"Terminal"_s, 140},        {u"Mat_InclusaoDt"_s, u"Inclusão"_s, 83, true},
               {u"Mat_SaidaRealDt"_s, u"Saída"_s, 83, true},      {u"Cs_Finaliza"_s, u"Finalização"_s, 83, true}};
    // The query and its source are fetched from the session at each call; the description lives
    // for the whole run and holds no reference to either.
    d.consulta = []() -> db::Query& { return session().relat().qyResult; };
    d.fonte = []() -> db::DataSource& { return session().relat().DS_Result; };
    d.botaoAbrir = u"SB_AbrirProcesso"_s;
    d.legendaAbrir = u"Book"_s;
    d.dicaAbrir = u"Visualiza Processo deste Book"_s;
    d.barraLista = true;
    DescreveExcelResultHouse(d);
    return d;
}

// The edition that opens on the user's own seller.
bool VendedorDoUsuario()
{
    // Both parts are needed: without a seller code the preset filter would have nothing to search
    // by.
    const TF_Constantes& k = session().constantes();
    return k.EdTemp == u"TruckVESKBOLIVIA"_s && !k.EVendCod.isEmpty();
}

} // namespace

const Descricao& DescricaoResultHouse()
{
    // Built on the first call and shared from then on. Its texts are therefore the untranslated
    // ones, and translation is done on the widgets.
    static const Descricao d = MontaDescricaoResultHouse();
    return d;
}

} // namespace relatorio

// Leaves the statement written and bound but not opened. With SaidaEfetiva, Origem, code 12, "LCL"
// and Referencia, the base is followed by the two limits on Mat_SaidaRealDt, "and Mat_OriPortoCod
// = :pp1" with 12, "and Mat_Carga = :ppCa" with LCL, and the order by Mat_RefMaster. The enums
// must be within their lists, which MontaLista ensures by clamping.
void MontaPesquisaHouse(const FiltroHouse& f, db::Query& q)
{
    const relatorio::Descricao& d = relatorio::DescricaoResultHouse();
    q.close();
    q.SQL = d.base;
    q.paramByName(u"Tp"_s).setAsString(d.tipo);
    // The period is not optional in this report: each date kind brings both limits, so DataI and
    // DataF exist whenever they are bound below.
    q.SQL << d.datas.at(size_t(f.data)).linhas;
    // Both ends are whole days and inclusive.
    q.paramByName(u"DataI"_s).setAsDate(f.de);
    q.paramByName(u"DataF"_s).setAsDate(f.ate);
    // :pp1 is in the statement only when an option's lines are, so the bind stays inside the
    // condition; f.codigo is ignored for Periodo.
    if (f.opcao != FiltroHouse::Periodo) {
        q.SQL << d.opcoes.at(size_t(f.opcao)).linhas;
        q.paramByName(u"pp1"_s).setAsInteger(f.codigo);
    }
    if (!f.carga.isEmpty()) {
        const relatorio::GrupoFiltro& carga = d.grupos.at(1);
        // The three load kinds share the same line and differ only in the value bound, so the
        // first line serves them all.
        q.SQL << carga.linhas.front();
        q.paramByName(carga.parametro).setAsString(f.carga);
    }
    // The order must come after the last condition, since nothing can be added to the WHERE behind
    // it.
    q.SQL << d.ordens.at(size_t(f.ordem)).linha;
}

// The names set here are second pointers to the frame's own widgets, not new ones: a change
// through RG_Filtro is a change to RG_Opcao. RG_Valores and RG_Carga depend on the order of grupos
// in the description.
TF_ResultHouRelatPre::TF_ResultHouRelatPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(relatorio::DescricaoResultHouse(), "F_ResultHouRelatPre", owner)
{
    RG_Filtro = ui::named(RG_Opcao, "RG_Filtro");
    RG_Periodo = ui::named(RG_Data, "RG_Periodo");
    GB_Datas = ui::named(GroupBox1, "GB_Datas");
    SB_Chama = ui::named(SB_Pesq, "SB_Chama");
    Ed_Cod = ui::named(L_Cod, "Ed_Cod");
    RG_Valores = Grupos.at(0);
    RG_Carga = Grupos.at(1);
    // This screen's own captions and first order.
    RG_Filtro->setTitle(u"Filtro:"_s);
    RG_Periodo->setTitle(u"Período:"_s);
    GB_Datas->setTitle(QString());
    GB_Nome->setTitle(u"Período:"_s);
    RG_Ordenar->setTitle(u"Ordenar:"_s);
    RG_Ordenar->setItemIndex(FiltroHouse::OrigemNome);
    SB_Chama->setToolTip(u"Escolhe parametro para esta Pesquisa"_s);
    SB_Iniciar->setToolTip(u"Inicia Relatório"_s);
    registerTexts();
}

// The frame's own FormShow runs first, so the texts and choices set here are the ones that remain.
// Only "Somente" is translated; COLLECT and PREPAID are kept as they are.
void TF_ResultHouRelatPre::FormShow()
{
    TF_RelatorioPre::FormShow();
    RG_Valores->item(0)->setText(Tr(u"Somente"_s) + u" COLLECT"_s);
    RG_Valores->item(1)->setText(Tr(u"Somente"_s) + u" PREPAID"_s);
    RG_Valores->item(2)->setText(Tr(u"Todos"_s));
    RG_Valores->setItemIndex(2);
    Ed_Nome->setText(Tr(u"Período"_s));
    RG_Ordenar->item(0)->setText(Tr(u"Referência"_s) + u" - Master"_s);
    // A default of the edition; the user may still choose another filter.
    if (relatorio::VendedorDoUsuario()) {
        RG_Filtro->setItemIndex(FiltroHouse::Vendedor);
        // Fills the code and name of the user's seller. No lookup opens here, because
        // RG_OpcaoClick tests the same condition before it reaches the lookup.
        RG_FiltroClick();
    }
    // Comes last because RG_OpcaoClick moves the focus to ScrollBox1.
    Ed_Nome->setFocus();
}

// Puts in Ed_Nome what ConfereFiltro later demands: a fixed word for the period, the user's own
// seller in the edition that presets it, or the outcome of a lookup opened at once. The field is
// read-only, so a name cannot be typed without its code. With no option selected (index -1) the
// name stays empty.
void TF_ResultHouRelatPre::RG_OpcaoClick()
{
    const int opcao = RG_Filtro->itemIndex();
    GB_Nome->setTitle(RG_Filtro->itemText(opcao));
    Ed_Nome->setReadOnly(true);
    Ed_Nome->clear();
    if (opcao == FiltroHouse::Periodo) {
        // Ed_Cod keeps what it held; this filter does not read it.
        SB_Chama->setEnabled(false);
        // This text is more than a label: an empty name would be refused by ConfereFiltro.
        Ed_Nome->setText(Tr(u"Período"_s));
    } else if (opcao == FiltroHouse::Vendedor && relatorio::VendedorDoUsuario()) {
        const TF_Constantes& k = session().constantes();
        Ed_Cod->setText(k.EVendCod);
        Ed_Nome->setText(k.EVendNome);
    } else if (opcao > FiltroHouse::Periodo) {
        SB_Chama->setEnabled(true);
        SB_ChamaClick();
    }
    ScrollBox1->setFocus();
}

// Name and code are cleared together before the lookup, so a lookup that fills in nothing leaves
// no old code behind, and the empty name then stops the search.
void TF_ResultHouRelatPre::SB_PesqClick()
{
    Ed_Nome->clear();
    Ed_Cod->clear();
    const int opcao = RG_Filtro->itemIndex();
    // The index is -1 when nothing is selected, and the subscript below does no check of its own.
    if (opcao >= 0 && opcao < int(descricao().opcoes.size()))
        relatorio::EscolheCadastro(this, descricao().opcoes[size_t(opcao)].cadastro, Tr(RG_Filtro->itemText(opcao)),
                                   Ed_Cod, Ed_Nome);
}

bool TF_ResultHouRelatPre::ConfereFiltro()
{
    // The first refusal speaks and takes the focus where it lies.
    const TF_Msg& msg = session().msg();
    // All the conditions are worked out before the loop, and the order of the rows decides which
    // one speaks. An invalid final date may also count as earlier than the initial one, but its
    // own row comes first. Equal dates pass, giving a period of one day.
    const struct {
        bool recusa;
        QString texto;
        int tipo;
        QWidget* foco;
    } passos[] = {
        {!DateEdit1->value().isValid(), TF_Msg::caption(msg.Ms_DtIniInval), ui::mkError, DateEdit1},
        {!DateEdit2->value().isValid(), TF_Msg::caption(msg.Ms_DtFinInval), ui::mkError, DateEdit2},
        {DateEdit2->value() < DateEdit1->value(), TF_Msg::caption(msg.Ms_DtIniMaiorFinal), ui::mkInformation,
         DateEdit1},
        {Ed_Nome->text().isEmpty(),
         TF_Msg::caption(msg.Ms_NecEscolher) + u" "_s + RG_Filtro->itemText(RG_Filtro->itemIndex()),
         ui::mkInformation, Ed_Nome},
    };
    for (const auto& p : passos)
        if (p.recusa) {
            MD.execute(p.texto, p.tipo, PegaIdioma());
            p.foco->setFocus();
            return false;
        }
    return true;
}

QString TF_ResultHouRelatPre::Lado() const
{
    return descricao().grupos.front().valores.value(RG_Valores->itemIndex());
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_ResultHouRelatPre::NovaLista()
{
    return std::make_unique<TF_ResultHouRelat>(this);
}

// With the option Origem and the name Santos, the first line reads "Origem Santos"; the second
// names the date kind.
void TF_ResultHouRelatPre::DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    lista.L_pp1->setText(RG_Filtro->itemText(e.opcao) + u" "_s + Ed_Nome->text());
    lista.L_pp2->setText(RG_Periodo->itemText(e.data));
}

// The cast relies on NovaLista creating a TF_ResultHouRelat. Option, code and side travel as text
// in the list's fields. Under Periodo the code may be left over from an earlier option, so it
// means something only together with the option's number.
void TF_ResultHouRelatPre::PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    auto& l = static_cast<TF_ResultHouRelat&>(lista);
    l.setWindowTitle(windowTitle());
    l.RG_Filtro->setText(QString::number(e.opcao));
    l.Ed_Cod->setText(Ed_Cod->text());
    l.Edit_Pgto->setText(Lado());
}

// Indexes are clamped to their enums before the casts, so -1 becomes the first entry and the
// lookups by position in MontaPesquisaHouse stay in range.
bool TF_ResultHouRelatPre::MontaLista(const relatorio::Escolha& e, db::Query& q)
{
    FiltroHouse f;
    f.data = FiltroHouse::Data(qBound(0, e.data, int(FiltroHouse::FinalizaOperacional)));
    f.de = e.de;
    f.ate = e.ate;
    f.opcao = FiltroHouse::Opcao(qBound(0, e.opcao, int(FiltroHouse::Vendedor)));
    f.codigo = e.codigo;
    const relatorio::GrupoFiltro& carga = descricao().grupos.at(1);
    // The load is the second group. If the choice carries fewer than two groups the default 3 is
    // used, which lies past the three values and so means every load.
    f.carga = carga.valores.value(e.grupos.size() > 1 ? e.grupos[1] : carga.padrao);
    f.ordem = FiltroHouse::Ordem(qBound(0, e.ordem, int(FiltroHouse::OrigemNome)));
    MontaPesquisaHouse(f, q);
    return true;
}
