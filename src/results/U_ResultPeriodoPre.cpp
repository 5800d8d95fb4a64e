/*
 * Builds the search for trucking masters with their results from a filter screen, and opens it in
 * a list that works in the mode held by EdPar. The description keeps the SQL fragments in the
 * order of the enums of FiltroResultado. MontaLista translates the screen's indexes into that
 * struct, and MontaPesquisaResultado writes and binds the statement, adding the branch restriction
 * unless the choice is marked direto. EdPar goes from this screen to the list in PreparaLista and
 * decides there which export runs.
 */
#include "results/U_ResultPeriodoPre.h"

#include "periodo/RodapePeriodo.h"
#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "results/U_ResultPeriodo.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using ui::named;

namespace relatorio {

namespace {

// The option lines name :ppOp and the direction's :pp1, and the kind is
// :ppTp: MontaPesquisaResultado writes this report's statement.
Descricao MontaDescricaoResultado()
{
    Descricao d;
    d.titulo = u"Relatório - Resultado"_s;
    d.tituloLista = u"Result"_s;
    d.contados = u"Master"_s;
    d.tipo = u"truck"_s;
    // A master without a cost sheet still comes, with null Cs_ columns, and one with several
    // sheets comes once for each. The closing WHERE lets all later conditions begin with "and".
    d.base = {u"SELECT * from S_TruckMaster"_s, u"LEFT OUTER JOIN S_CostSheet"_s, u"ON Mat_Codigo = Cs_CodMaster"_s,
              u"WHERE Mat_TipoParam = :ppTp"_s};
    for (const auto& [texto, coluna] :
         {std::pair{u"Inclusão"_s, u"Mat_InclusaoDt"_s}, std::pair{u"Saída Efetiva"_s, u"Mat_SaidaRealDt"_s}})
        d.datas.push_back({texto, {u"and "_s + coluna + u" >= :DataI"_s, u"and "_s + coluna + u" <= :DataF"_s}});
    // Has no lines, so this choice sets no limit on dates; it is the place FiltroResultado::Todas
    // points to.
    d.datas.push_back({u"ALL"_s, {}});
    // Same order as FiltroResultado::Opcao; each entry but the first compares one code column with
    // :ppOp.
    d.opcoes = {
        {u"Período"_s, Cadastro::Nenhum, {}, {}},
        {u"Origem"_s, Cadastro::Porto, {u"and Mat_OriPortoCod = :ppOp"_s}, {}},
        {u"Terminal"_s, Cadastro::Terminal, {u"and Mat_OriTermCod = :ppOp"_s}, {}},
        {u"Transportadora"_s, Cadastro::Fornecedor, {u"and Mat_OriTranspCod = :ppOp"_s}, {}},
    };
    const QStringList direcao{u"and Mat_TipoExpImp = :pp1"_s};
    // "ALL" is the fourth label but there are only three values, so its index 3 reads as an empty
    // string and no direction is asked for.
    d.grupos = {{u"RG_Modal"_s,
                 u"Modalidade"_s,
                 {u"IMP"_s, u"EXP"_s, u"NAC"_s, u"ALL"_s},
                 3,
                 {direcao, direcao, direcao, {}},
                 u"pp1"_s,
                 {u"imp"_s, u"exp"_s, u"nac"_s}}};
    // The origin port stands for the branch: MontaPesquisaResultado compares this column with the
    // user's ports.
    d.colunaFilial = u"Mat_OriPortoCod"_s;
    // Each order ends with what makes a row unique (the master and its
    // sheet), so rows tied in it come alike in the list and in its export.
    d.ordens = {{u"Referência"_s, u"Order by Mat_RefMaster, Mat_Codigo, Cs_Codigo"_s},
                {u"Origem"_s, u"Order by Mat_OriPortoNome, Mat_Codigo, Cs_Codigo"_s}};
    d.grade = {{u"Mat_InclusaoDt"_s, u"Inclusão"_s, 89, true},       {u"Mat_RefMaster"_s, u"Ref. Master"_s, 89},
               {u"Mat_NrMaster"_s, u"Número"_s, 130},                {u"Mat_SaidaRealDt"_s, u"Saida"_s, 89, true},
               {u"Mat_FinalOperDt"_s, u"Operacional"_s, 89, true},   {u"Cs_Finaliza"_s, u"Financeira"_s, 89, true},
               {u"Cs_Auditoria"_s, u"Auditoria"_s, 89, true},        {u"Mat_OriPortoNome"_s, u"Origem"_s, 151}};
    d.consulta = []() -> db::Query& { return session().truck().qyPesq; };
    d.fonte = []() -> db::DataSource& { return session().truck().DS_Pesq; };
    d.botaoAbrir = u"SB_Master"_s;
    d.legendaAbrir = u"Master"_s;
    d.barraLista = true;
    // A refused period and a missing name both speak.
    d.checaTudo = true;
    return d;
}

} // namespace

const Descricao& DescricaoResultado()
{
    // Built on first use and kept, so callers may hold the reference.
    static const Descricao d = MontaDescricaoResultado();
    return d;
}

} // namespace relatorio

// Appends each fragment before binding its parameter and leaves the query closed for the caller to
// open. With Todas, Origem, code 12, "imp" and direto set, the base is followed only by "and
// Mat_OriPortoCod = :ppOp", "and Mat_TipoExpImp = :pp1" and the order.
void MontaPesquisaResultado(const FiltroResultado& f, db::Query& q)
{
    const relatorio::Descricao& d = relatorio::DescricaoResultado();
    q.close();
    q.SQL = d.base;
    q.paramByName(u"ppTp"_s).setAsString(d.tipo);
    const relatorio::TipoData& data = d.datas.at(size_t(f.data));
    // Without the date lines the statement has no DataI or DataF, so the binds are skipped along
    // with them.
    if (!data.todas()) {
        q.SQL << data.linhas;
        // Both limits are whole days and inclusive.
        q.paramByName(u"DataI"_s).setAsDate(f.de);
        q.paramByName(u"DataF"_s).setAsDate(f.ate);
    }
    if (f.opcao != FiltroResultado::Periodo) {
        q.SQL << d.opcoes.at(size_t(f.opcao)).linhas;
        q.paramByName(u"ppOp"_s).setAsInteger(f.codigo);
    }
    if (!f.modal.isEmpty()) {
        const relatorio::GrupoFiltro& modal = d.grupos.front();
        // The direction's three lines are identical, so the first is enough and the value bound
        // makes the difference.
        q.SQL << modal.linhas.front();
        q.paramByName(modal.parametro).setAsString(f.modal);
    }
    if (!f.direto) {
        // The branch port or a port listed for the user, as one closed condition.
        const QString& porto = d.colunaFilial;
        // The parentheses are essential: "and" binds tighter than "or", so without them a master
        // from any of the user's listed ports would come whatever its date, option or direction.
        q.SQL << u"and ("_s + porto + u" = :ppD1"_s << u"  or "_s + porto + u" IN"_s
              << u"(SELECT SP_CodPorto from SenhaPorto"_s << u"  where SP_CodSenha = :ppSen))"_s;
        q.paramByName(u"ppD1"_s).setAsInteger(f.filial);
        q.paramByName(u"ppSen"_s).setAsInteger(f.usuario);
    }
    // Stays last, after the optional branch condition, because no condition may follow the order.
    q.SQL << d.ordens.at(size_t(f.ordem)).linha;
}

// EdPar starts empty and is never shown; whoever opens the screen sets it to "Mas" or "PL" before
// FormShow reads it.
TF_ResultPeriodoPre::TF_ResultPeriodoPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(relatorio::DescricaoResultado(), "F_ResultPeriodoPre", owner)
{
    EdPar = named(new QLineEdit(this), "EdPar");
    EdPar->hide();
    GB_Periodo = named(GroupBox1, "GB_Periodo");
    RG_Modal = Grupos.at(0);
}

// The title is put together again at each showing, after the frame's own work, from words
// translated one by one: "Mas" gives "Relatório - Resultado Master" in Portuguese. Another mode
// leaves the title without a suffix.
void TF_ResultPeriodoPre::FormShow()
{
    TF_RelatorioPre::FormShow();
    QString titulo = Tr(u"Relatório"_s) + u" - "_s + Tr(u"Resultado"_s);
    if (EdPar->text() == u"Mas"_s)
        titulo += u" Master"_s;
    else if (EdPar->text() == u"PL"_s)
        titulo += u" P/L"_s;
    setWindowTitle(titulo);
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_ResultPeriodoPre::NovaLista()
{
    return std::make_unique<TF_ResultPeriodo>(this);
}

// Gives lines such as "Data: Inclusão" and "Opção: Origem"; the name of the port or carrier chosen
// is not part of them.
void TF_ResultPeriodoPre::DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    lista.L_pp1->setText(Tr(u"Data"_s) + u": "_s + RG_Data->itemText(e.data));
    lista.L_pp2->setText(Tr(u"Opção"_s) + u": "_s + RG_Opcao->itemText(e.opcao));
}

void TF_ResultPeriodoPre::PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha&)
{
    // The cast holds because NovaLista creates this type. Without the mode the list's Excel button
    // would do nothing.
    static_cast<TF_ResultPeriodo&>(lista).EdPar->setText(EdPar->text());
}

// Clamps the date, option and order indexes to their enums, so an index of -1 means the first
// entry and never reaches the lists of the description.
bool TF_ResultPeriodoPre::MontaLista(const relatorio::Escolha& e, db::Query& q)
{
    FiltroResultado f;
    f.data = FiltroResultado::Data(qBound(0, e.data, int(FiltroResultado::Todas)));
    f.de = e.de;
    f.ate = e.ate;
    f.opcao = FiltroResultado::Opcao(qBound(0, e.opcao, int(FiltroResultado::Transportadora)));
    f.codigo = e.codigo;
    const relatorio::GrupoFiltro& modal = descricao().grupos.front();
    // With no group in the choice the default 3 applies, which has no value and therefore lists
    // all directions.
    f.modal = modal.valores.value(e.grupos.empty() ? modal.padrao : e.grupos.front());
    // filial and usuario matter only when direto is false; otherwise masters of all origin ports
    // are searched.
    f.direto = e.direto;
    f.filial = e.filial;
    f.usuario = e.usuario;
    f.ordem = FiltroResultado::Ordem(qBound(0, e.ordem, int(FiltroResultado::OrigemNome)));
    MontaPesquisaResultado(f, q);
    return true;
}
