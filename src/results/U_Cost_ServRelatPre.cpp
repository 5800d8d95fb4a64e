/*
 * Turns the filter screen's choices into the SQL of the results list. The description holds the
 * SQL fragments as data; Filtro reads the widgets into a FiltroResultadoServ, and
 * MontaPesquisaResultadoServ picks fragments by that struct's enum values and binds the
 * parameters. The entries of the description, the radio items and the enums must therefore keep
 * the same order. FormShow applies the kind and mode the opener set, and PreparaLista passes the
 * mode on to the list.
 */
#include "results/U_Cost_ServRelatPre.h"

#include "periodo/RodapePeriodo.h"
#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "results/U_Cost_ServRelat.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace relatorio {

namespace {

Descricao MontaDescricaoResultadoServ()
{
    Descricao d;
    d.barraLista = true;
    d.titulo = u"Relatório - Resultado"_s;
    d.tituloLista = u"Result"_s;
    d.contados = u"Quant"_s;
    // The left join keeps processes that have no result sheet, with their Cs_ fields null. A
    // process with two sheets would come as two rows.
    d.base = {u"SELECT * from S_Servico"_s, u"LEFT OUTER JOIN S_Cost_Serv"_s, u"ON Sv_Codigo = Cs_CodReser"_s};
    // In the order of FiltroResultadoServ::Data. The financial close sits at index 2 and filters
    // through a subquery on the sheets.
    d.datas = {
        {u"Inclusão"_s, LinhasPeriodo(u"Sv_Data"_s)},
        {u"Finalização Operacional"_s, LinhasPeriodo(u"Sv_Finaliza"_s)},
        // The financial close is the result sheet's.
        {u"Finalização Financeira"_s,
         {u"and Sv_Codigo IN (Select"_s, u"Cs_CodReser from S_Cost_Serv"_s, u"where Cs_Finaliza >= :DataI"_s,
          u"and   Cs_Finaliza <= :DataF)"_s}},
        {u"Recebida"_s, LinhasPeriodo(u"Sv_RecebidaDt"_s)},
        {u"Entrega"_s, LinhasPeriodo(u"Sv_EntregaDt"_s)},
    };
    // Entry 0 adds no condition and has no parameter. The other three share the parameter ppOp,
    // which works because a search takes one option only.
    d.opcoes = {
        {u"Período"_s, Cadastro::Nenhum, {}, {}},
        OpcaoCodigo(u"Cliente"_s, Cadastro::Cliente, u"Sv_ClienteCod"_s, u"ppOp"_s),
        OpcaoCodigo(u"Fornecedor"_s, Cadastro::Fornecedor, u"Sv_FornCod"_s, u"ppOp"_s),
        OpcaoCodigo(u"Despachante"_s, Cadastro::Cliente, u"Sv_DespCod"_s, u"ppOp"_s),
    };
    const QStringList tipo{u"and Sv_TipoParam = :ppTp"_s};
    // The third choice, both kinds, has an empty line list and no entry among the values, which
    // hold only "desp" at 0 and "serv" at 1. Code that indexes the values must rule out Ambos
    // first.
    d.grupos = {GrupoFiltro{u"RG_Tipo"_s,
                            u"Tipo"_s,
                            {u"Despacho"_s, u"Serviço"_s, u"Ambos"_s},
                            FiltroResultadoServ::Ambos,
                            {tipo, tipo, {}},
                            u"ppTp"_s,
                            {u"desp"_s, u"serv"_s}}};
    // Each order ends with what makes a row unique (the process and its
    // sheet), so rows tied in it come alike in the list and in its export.
    d.ordens = {{u"Numero"_s, u"ORDER BY Sv_Referencia, Sv_Codigo, Cs_Codigo"_s},
                {u"Cliente"_s, u"ORDER BY Sv_ClienteFanta, Sv_Codigo, Cs_Codigo"_s}};
    d.grade = {{u"Sv_Data"_s, u"Inclusão"_s, 89, true},      {u"Sv_Referencia"_s, u"Referência"_s, 100},
               {u"Sv_ClienteFanta"_s, u"Cliente"_s, 151},      {u"Sv_NrConhecimento"_s, u"Conhecimento"_s, 130},
               {u"Sv_RecebidaDt"_s, u"Recebida"_s, 89, true},  {u"Sv_EntregaDt"_s, u"Entrega"_s, 89, true},
               {u"Sv_Finaliza"_s, u"Operacional"_s, 89, true}, {u"Cs_Finaliza"_s, u"Financeira"_s, 89, true},
               {u"Cs_Auditoria"_s, u"Auditoria"_s, 89, true}};
    // Functions rather than stored references, so the session is asked for its query and data
    // source at each use and not when the static description is built.
    d.consulta = []() -> db::Query& { return session().truck().qyPesq; };
    d.fonte = []() -> db::DataSource& { return session().truck().DS_Pesq; };
    d.botaoAbrir = u"SB_Reserva"_s;
    d.legendaAbrir = u"Reserva"_s;
    d.campoAbrir = u"Sv_Codigo"_s;
    d.abre = AbreProcessoResultado;
    d.checaTudo = true;
    return d;
}

} // namespace

const Descricao& DescricaoResultadoServ()
{
    static const Descricao d = MontaDescricaoResultadoServ();
    return d;
}

} // namespace relatorio

// Leaves the query closed, with its text and parameters ready; opening it is up to the caller.
void MontaPesquisaResultadoServ(const FiltroResultadoServ& f, db::Query& q)
{
    const relatorio::Descricao& d = relatorio::DescricaoResultadoServ();
    q.close();
    q.SQL = d.base;
    // Either branch supplies the WHERE, which the base lacks and the "and" fragments need before
    // them. When cancelled processes count, a condition on the key stands in as the opening one.
    if (f.incluiCanceladas) {
        q.SQL << u"WHERE Sv_Codigo > 0"_s;
    } else {
        // A process without a status stays in.
        q.SQL << u"WHERE (Sv_Status <> :ppSt"_s << u"    or Sv_Status is NULL)"_s;
        // In SQL a null status compared with <> gives unknown, so the "is NULL" line is what keeps
        // those processes. The parentheses stop the "or" from bypassing the conditions added after
        // it.
        q.paramByName(u"ppSt"_s).setAsString(u"Canc"_s);
    }
    const relatorio::GrupoFiltro& tipo = d.grupos.front();
    // For Servico, value 1, this adds "and Sv_TipoParam = :ppTp" and binds "serv". Ambos adds
    // nothing, so there is no ppTp to bind.
    if (f.tipo != FiltroResultadoServ::Ambos) {
        q.SQL << tipo.linhas.at(size_t(f.tipo));
        q.paramByName(tipo.parametro).setAsString(tipo.valores.at(f.tipo));
    }
    q.SQL << d.datas.at(size_t(f.data)).linhas;
    // Both limits are whole days and inclusive.
    q.paramByName(u"DataI"_s).setAsDate(f.de);
    q.paramByName(u"DataF"_s).setAsDate(f.ate);
    // A search by period alone has no ppOp in its text, so the parameter is bound only inside this
    // branch.
    if (f.opcao != FiltroResultadoServ::Periodo) {
        q.SQL << d.opcoes.at(size_t(f.opcao)).linhas;
        q.paramByName(u"ppOp"_s).setAsInteger(f.codigo);
    }
    // The order goes last, as no condition may follow an ORDER BY.
    q.SQL << d.ordens.at(size_t(f.ordem)).linha;
}

TF_Cost_ServRelatPre::TF_Cost_ServRelatPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(relatorio::DescricaoResultadoServ(), "F_Cost_ServRelatPre", owner)
{
    L_Tipo = named(new QLabel(this), "L_Tipo");
    L_Tipo->hide();
    EdPar = named(new QLineEdit(this), "EdPar");
    EdPar->hide();
    GB_Periodo = named(GroupBox1, "GB_Periodo");
    // The description defines a single group, the kind, so it is the frame's group 0. A group
    // placed before it would shift this index.
    RG_Tipo = Grupos.at(0);
    RG_Ordenado = named(RG_Ordenar, "RG_Ordenado");
    RG_Ordenado->setTitle(u"Ordenado"_s);
    CB_IncCanc = named(new QCheckBox(ScrollBox1->widget()), "CB_IncCanc");
    // The box joins the layout only if that is a vertical one; otherwise it stays a child of the
    // scroll area without a place in the layout.
    if (auto* caixa = qobject_cast<QVBoxLayout*>(ScrollBox1->widget()->layout()))
        caixa->addWidget(CB_IncCanc);
    registerTexts();
}

void TF_Cost_ServRelatPre::FormShow()
{
    // The frame's own step comes first, so the title and the kind set below have the last word.
    TF_RelatorioPre::FormShow();
    QString titulo = Tr(u"Relatório"_s) + u" - "_s + Tr(u"Resultado"_s);
    if (EdPar->text() == u"pl"_s)
        titulo += u" P/L"_s;
    // Any text other than "desp" or "serv" leaves the kind as it was and the title without a
    // suffix.
    if (L_Tipo->text() == u"desp"_s) {
        titulo += u" - "_s + Tr(u"Despacho"_s);
        RG_Tipo->setItemIndex(FiltroResultadoServ::Despacho);
    } else if (L_Tipo->text() == u"serv"_s) {
        titulo += u" - "_s + Tr(u"Serviço"_s);
        RG_Tipo->setItemIndex(FiltroResultadoServ::Servico);
    }
    setWindowTitle(titulo);
    // Translated as one phrase: word by word English would read "Insert Cancelled".
    CB_IncCanc->setText(Tr(u"Incluir Canceladas"_s));
}

// Each index is clamped to its enum: -1, nothing chosen, becomes the first value, and one past the
// end becomes the last. This keeps the later at() lookups in range.
FiltroResultadoServ TF_Cost_ServRelatPre::Filtro() const
{
    FiltroResultadoServ f;
    f.tipo = FiltroResultadoServ::Tipo(qBound(0, RG_Tipo->itemIndex(), 2));
    f.data = FiltroResultadoServ::Data(qBound(0, RG_Data->itemIndex(), 4));
    f.de = DateEdit1->value();
    f.ate = DateEdit2->value();
    f.opcao = FiltroResultadoServ::Opcao(qBound(0, RG_Opcao->itemIndex(), 3));
    // Text that is not a number gives 0, so an option chosen without a code searches for code 0.
    f.codigo = L_Cod->text().toInt();
    f.incluiCanceladas = CB_IncCanc->isChecked();
    f.ordem = FiltroResultadoServ::Ordem(qBound(0, RG_Ordenado->itemIndex(), 1));
    return f;
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_Cost_ServRelatPre::NovaLista()
{
    return std::make_unique<TF_Cost_ServRelat>(this);
}

void TF_Cost_ServRelatPre::PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    lista.L_pp1->setText(Tr(u"Data"_s) + u": "_s + RG_Data->itemText(e.data));
    lista.L_pp2->setText(Tr(u"Opção"_s) + u": "_s + RG_Opcao->itemText(e.opcao));
    // The mode exists only on this report's own list class, hence the cast. Without this step the
    // list's EdPar stays empty and its Excel button does nothing.
    if (auto* resultado = dynamic_cast<TF_Cost_ServRelat*>(&lista))
        resultado->EdPar->setText(EdPar->text());
}

// Ignores the frame's choice and reads the screen again through Filtro, because the cancelled box
// is a widget this class adds itself. It always answers true.
bool TF_Cost_ServRelatPre::MontaLista(const relatorio::Escolha&, db::Query& q)
{
    MontaPesquisaResultadoServ(Filtro(), q);
    return true;
}
