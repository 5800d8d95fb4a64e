/*
 * Describes the cost report as data and turns the user's choices into its search. The description
 * is built once and serves the filter, the list and the export alike. When the user searches, the
 * screen's choices become a FiltroServCusto, whose enum values are used directly as indexes into
 * the description's lists to pick the SQL lines. The list then receives the chosen labels and the
 * date index, which the export later needs.
 */
#include "results/U_ServCusto_RelatPre.h"

#include "periodo/RodapePeriodo.h"
#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "results/U_ServCusto_Relat.h"
#include "results/U_ServCusto_RelatExcel.h"
#include "periodo/RelatorioPeriodo.h"
#include "periodo/ConceitosPeriodo.h"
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

// The entries of datas, opcoes and ordens stand in the order of the enums Data, Opcao and Ordem; a
// new or moved entry needs the same change there, or the search picks the wrong lines.
Descricao MontaDescricaoServCusto()
{
    Descricao d;
    d.barraLista = true;
    d.titulo = u"Relatório - Custos"_s;
    d.tituloLista = u"Custos"_s;
    d.contados = u"Reserva"_s;
    // The outer join keeps processes without a cost row; an inner join would drop them from the
    // list.
    d.base = {u"SELECT * from S_Servico"_s, u"LEFT OUTER JOIN S_Custo"_s, u"ON Sv_Codigo = Cus_CodServ"_s,
              u"where Sv_TipoParam = :ppTp"_s};
    d.datas = {
        {u"Inclusão"_s, LinhasPeriodo(u"Sv_Data"_s)},
        {u"Operacional"_s, LinhasPeriodo(u"Sv_Finaliza"_s)},
        // A process is found when any of its fourteen slots was paid within the period.
        {u"Pagamento"_s, conceitos::LinhasPagamento(u"Sv_Codigo"_s, u"S_Custo"_s, u"Cus_CodServ"_s, u"Cus"_s)},
    };
    // The three coded options share the parameter ppOp. This works because one search takes the
    // lines of a single option.
    d.opcoes = {
        {u"Período"_s, Cadastro::Nenhum, {}, {}},
        OpcaoCodigo(u"Origem"_s, Cadastro::Porto, u"Sv_OrigemCod"_s, u"ppOp"_s),
        OpcaoCodigo(u"Cliente"_s, Cadastro::Cliente, u"Sv_ClienteCod"_s, u"ppOp"_s),
        OpcaoCodigo(u"Fornecedor"_s, Cadastro::Fornecedor, u"Sv_FornCod"_s, u"ppOp"_s),
    };
    // Each order ends with what makes a row unique (the process and its cost
    // row), so rows tied in it come alike in the list and in its export.
    d.ordens = {{u"Referência"_s, u"Order by Sv_Referencia, Sv_Codigo, Cus_Codigo"_s},
                {u"Origem"_s, u"Order by Sv_OrigemNome, Sv_Codigo, Cus_Codigo"_s}};
    d.grade = {{u"Sv_Data"_s, u"Inclusão"_s, 70, true},          {u"Sv_Referencia"_s, u"Referência"_s, 81},
               {u"Sv_NrConhecimento"_s, u"Número"_s, 140},        {u"Sv_ClienteFanta"_s, u"Cliente"_s, 145},
               {u"Sv_Finaliza"_s, u"Finaliza"_s, 100, true},      {u"Sv_OrigemNome"_s, u"Origem"_s, 174}};
    // The query is fetched from the session at each call, not when the description is built, since
    // the description outlives any one screen.
    d.consulta = []() -> db::Query& { return session().truck().qyPesq; };
    d.fonte = []() -> db::DataSource& { return session().truck().DS_Pesq; };
    d.botaoAbrir = u"SB_Master"_s;
    d.legendaAbrir = u"Visualiza"_s;
    d.campoAbrir = u"Sv_Codigo"_s;
    d.abre = AbreProcessoCusto;
    d.checaTudo = true;
    PlanilhaServCusto(d);
    return d;
}

} // namespace

const Descricao& DescricaoServCusto()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid for the forms that hold it.
    static const Descricao d = MontaDescricaoServCusto();
    return d;
}

} // namespace relatorio

// Each parameter is bound after the line that names it has been added. The query is left closed,
// with text and values ready.
void MontaPesquisaServCusto(const FiltroServCusto& f, db::Query& q)
{
    const relatorio::Descricao& d = relatorio::DescricaoServCusto();
    q.close();
    // The assignment replaces the text of the previous search; the later lines are appended to it.
    q.SQL = d.base;
    q.paramByName(u"ppTp"_s).setAsString(f.tipo);
    q.SQL << d.datas.at(size_t(f.data)).linhas;
    // Both limits are whole days at midnight, and inclusive.
    q.paramByName(u"DataI"_s).setAsDate(f.de);
    q.paramByName(u"DataF"_s).setAsDate(f.ate);
    // Periodo adds no line and so has no ppOp to bind. Cliente, value 2, takes opcoes[2] and
    // compares Sv_ClienteCod with the chosen code.
    if (f.opcao != FiltroServCusto::Periodo) {
        q.SQL << d.opcoes.at(size_t(f.opcao)).linhas;
        q.paramByName(u"ppOp"_s).setAsInteger(f.codigo);
    }
    q.SQL << d.ordens.at(size_t(f.ordem)).linha;
}

TF_ServCusto_RelatPre::TF_ServCusto_RelatPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(relatorio::DescricaoServCusto(), "F_ServCusto_RelatPre", owner)
{
    EdPar = named(new QLineEdit(this), "EdPar");
    EdPar->hide();
    GB_Periodo = GroupBox1;
    GB_Periodo->setObjectName(u"GB_Periodo"_s);
}

// EdPar must be filled before the form is shown, as the title is made here; another kind leaves
// the title without its last word.
void TF_ServCusto_RelatPre::FormShow()
{
    TF_RelatorioPre::FormShow();
    QString titulo = Tr(u"Relatório"_s) + u" "_s + Tr(u"Custos"_s) + u" - "_s;
    if (EdPar->text() == u"serv"_s)
        titulo += Tr(u"Serviço"_s);
    else if (EdPar->text() == u"desp"_s)
        titulo += Tr(u"Despacho"_s);
    setWindowTitle(titulo);
}

// The indexes are clamped to the enums' ranges, so a group with nothing chosen, at -1, counts as
// its first entry and the later at() calls stay in range.
FiltroServCusto TF_ServCusto_RelatPre::Filtro() const
{
    FiltroServCusto f;
    f.tipo = EdPar->text();
    f.data = FiltroServCusto::Data(qBound(0, RG_Data->itemIndex(), 2));
    f.de = DateEdit1->value();
    f.ate = DateEdit2->value();
    f.opcao = FiltroServCusto::Opcao(qBound(0, RG_Opcao->itemIndex(), 3));
    // Text that is no number, an empty one included, gives 0.
    f.codigo = L_Cod->text().toInt();
    f.ordem = FiltroServCusto::Ordem(qBound(0, RG_Ordenar->itemIndex(), 1));
    return f;
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_ServCusto_RelatPre::NovaLista()
{
    return std::make_unique<TF_ServCusto_Relat>(this);
}

void TF_ServCusto_RelatPre::PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    lista.setWindowTitle(windowTitle());
    lista.L_pp1->setText(Tr(u"Data"_s) + u": "_s + RG_Data->itemText(e.data));
    lista.L_pp2->setText(Tr(u"Opção"_s) + u": "_s + RG_Opcao->itemText(e.opcao));
    // The index is stored as text: a payment search gives "2", the value that opens the paid-only
    // option in the export.
    if (auto* custo = dynamic_cast<TF_ServCusto_Relat*>(&lista))
        custo->Ed_Data->setText(QString::number(e.data));
}

// Reads the screen again through Filtro instead of using the given choice, and refuses no search.
bool TF_ServCusto_RelatPre::MontaLista(const relatorio::Escolha&, db::Query& q)
{
    MontaPesquisaServCusto(Filtro(), q);
    return true;
}
