/*
 * Describes the report of imported air houses as data (statement, search items, groupings, orders,
 * grid) and hangs a filter form and a list form on the shared report frame. The filter's choice
 * becomes a statement in the session's qyAir, which the list shows. The list's Excel button hands
 * that same query to PlanilhaListaIrma, which reads it again in a pass of its own and writes the
 * sheet row by row. The integration group, the sheet writer and the two TF_HouIrma classes know
 * nothing of the air tables and get these as arguments. The workbook's field list, its select list
 * and its titles are kept apart and must agree.
 */
#include "reports/U_Air_HouRelat.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "reports/U_HousePeriodo.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace relatorio {

namespace {

// The fields the air list's workbook writes, in its columns' order.
const QStringList& CamposPlanilhaAir()
{
    // The position here is the sheet's column: Ho_Referencia goes to A and Notify, the eleventh,
    // to K. TF_Air_HouRelat::TitulosPlanilha gives its titles by the same positions, so a field
    // added or moved here needs the same change there.
    static const QStringList campos = {u"Ho_Referencia"_s, u"Ho_Hawb"_s, u"Ma_Mawb"_s, u"Ma_DtEmissaoAWB"_s,
                                       u"Ma_ChegDestDt"_s, u"Ori"_s,     u"Des"_s,     u"Cli"_s,
                                       u"Shipper"_s,       u"Cnee"_s,    u"Notify"_s};
    return campos;
}

// The select list reading only those fields: the list's own names them
// among eighty, with aliases its pass cannot narrow to.
const QStringList& SelecaoPlanilhaAir()
{
    // Each alias must be spelled as in CamposPlanilhaAir, because the sheet writer finds its
    // columns by name. The table aliases (Ori, Des, Cli and so on) come from the joins in
    // MontaDescricaoAir, to which these lines are put in front; hence no comma after the last
    // column.
    static const QStringList selecao = {u"SELECT Ho_Referencia, Ho_Hawb, Ma_Mawb, Ma_DtEmissaoAWB, Ma_ChegDestDt,"_s,
                                        u"Ori.Ae_Fanta as Ori, Des.Ae_Fanta as Des, Cli.Cl_Fanta as Cli,"_s,
                                        u"Shipper.Cl_Fanta as Shipper, Cnee.Cl_Fanta as Cnee, Notify.Cl_Fanta as Notify"_s};
    return selecao;
}

// The forms reach several of these lists by index: the date kind and the group at 0, and the
// search item at 0 as the one without a lookup. Additions therefore go after the existing first
// entries.
Descricao MontaDescricaoAir()
{
    Descricao d;
    d.titulo = u"Relatório de Houses - Importação"_s;
    d.tituloLista = d.titulo;
    d.contados = u"Quant"_s;
    // Imports with a final destination only: a master without houses never
    // has one. Every value is bound; the codes are compared as integers.
    d.base = {u"SELECT Ma_Codigo,"_s,
              u"Ma_Mawb,      Ma_Referencia,    Ma_DtEmissaoAWB,"_s,
              u"Ma_DtInicial, Ma_DtSaidaAviao,  Ma_ChegDestDt,"_s,
              u"Ma_CiaDataDL, Ma_PrevDataSaida, Ma_TipoExIm,"_s,
              u"Ho_Codigo,  Ho_PesoBruto,  Ho_EntRetDocAero,"_s,
              u"Ho_Cuba,    Ho_DtInicial,  Ho_PesoBrutoTp,"_s,
              u"Ho_CubaTp,  Ho_TaxavelTp,  Ho_ShipperAtt,"_s,
              u"Ho_Taxavel, Ho_Incoterms,  Ho_ShipperRef,"_s,
              u"Ho_NrVol,   Ho_Perecivel,  Ho_EntRetDocEmp,"_s,
              u"Ho_Remocao, Ho_CargaIMO,   Ho_EnvioAWBCliente,"_s,
              u"Ho_Empresa, Ho_Routing,    Ho_ColetaData, "_s,
              u"Ho_Hawb,    Ho_FinalOper,  Ho_EntRetCargaAero,"_s,
              u"Ho_TC,      Ho_Referencia, Ho_EntregaDestData,"_s,
              u"Ho_PrevPront,  Ho_EntreArmaz, Ho_PrevEntreDest,"_s,
              u"Ho_PrevColeta, Ho_DraftEnvio, Ho_DraftAprova,"_s,
              u"Ho_FUP1Data, Ho_FUP1Cod, Ho_FUP1Nome,"_s,
              u"Ho_Hand1, Ho_Hand2, Ho_Hand3, Ho_TranspNome, Ho_NrDespacho,"_s,
              u"Receipt.Ci_Nome as Receipt, Final.Ci_Nome as Final,"_s,
              u"Ca_Fantasia, AgDest.Ag_Fanta as AgDest,"_s,
              u"AgOrig.Ag_Fanta as AgOrig, Ve_Fantasia, Ve_TipoComissao, Ve_Empresa,"_s,
              u"Elab.SEN_Nome as Elab, Cust.SEN_Nome as Cust,"_s,
              u"Shipper.Cl_Fanta as Shipper, Shipper.Cl_Codigo,"_s,
              u"Cnee.Cl_Fanta as Cnee, Cnee.Cl_Codigo,"_s,
              u"Notify.Cl_Fanta as Notify,"_s,
              u"Desp.Cl_Fanta as Desp, Desp.Cl_Codigo,"_s,
              u"Cli.Cl_Fanta as Cli, Cli.Cl_Codigo, Cli.Cl_CodArea as CliArea, Cli.Cl_Cgc as CliCNPJ,"_s,
              u"Cli.Cl_CustExpNome as CliCustExp, Cli.Cl_CustImpNome as CliCustImp,"_s,
              u"SCli.Cl_Fanta as SCli, SCli.Cl_Codigo, SCli.Cl_CodArea as SCliArea,"_s,
              u"Ori.Ae_Fanta as Ori, Ori.Ae_Sigla as OriSgl,"_s,
              u"Des.Ae_Fanta as Des, Des.Ae_Sigla as DesSgl,"_s,
              u"RegOri.Re_Nome as RegOri, RegDes.Re_Nome as RegDes,"_s,
              u"Cot_Numero"_s,
              u"from A_Master"_s,
              u"LEFT OUTER JOIN A_House    ON Ma_Codigo = Ho_CodMaster"_s,
              u"LEFT OUTER JOIN A_Cotacao ON Ho_CodCotacao = Cot_Codigo"_s,
              u"LEFT OUTER JOIN Cidade as Receipt ON Ho_CidReceipt = Receipt.Ci_Codigo"_s,
              u"LEFT OUTER JOIN Cidade as Final ON Ho_FinalDest = Final.Ci_Codigo"_s,
              u"LEFT OUTER JOIN A_CiaAerea ON Ma_CiaAerea = Ca_Codigo"_s,
              u"LEFT OUTER JOIN Agente as AgDest ON Ma_AgExterior = AgDest.Ag_Codigo"_s,
              u"LEFT OUTER JOIN Agente as AgOrig ON Ma_AgEmissor = AgOrig.Ag_Codigo"_s,
              u"LEFT OUTER JOIN Cliente as Shipper ON Ho_Shipper = Shipper.Cl_Codigo"_s,
              u"LEFT OUTER JOIN Cliente as Cnee    ON Ho_Cnee = Cnee.Cl_Codigo"_s,
              u"LEFT OUTER JOIN Cliente as Notify  ON Ho_Notify = Notify.Cl_Codigo"_s,
              u"LEFT OUTER JOIN Cliente as Desp    ON Ho_Despachante = Desp.Cl_Codigo"_s,
              u"LEFT OUTER JOIN Cliente as Cli     ON Ho_Cliente = Cli.Cl_Codigo"_s,
              u"LEFT OUTER JOIN Cliente as SCli    ON Ho_SeuCliente = SCli.Cl_Codigo"_s,
              u"LEFT OUTER JOIN A_Aeroporto as Ori ON Ma_AeroOri = Ori.Ae_Codigo"_s,
              u"LEFT OUTER JOIN Regiao as RegOri ON Ori.Ae_RegiaoCod = RegOri.Re_Codigo"_s,
              u"LEFT OUTER JOIN A_Aeroporto as Des ON Ma_AeroDes = Des.Ae_Codigo"_s,
              u"LEFT OUTER JOIN Regiao as RegDes ON Des.Ae_RegiaoCod = RegDes.Re_Codigo"_s,
              u"LEFT OUTER JOIN Vendedor ON Ho_Vendedor = Ve_Codigo"_s,
              u"LEFT OUTER JOIN CadSenha as Elab ON Ho_Elaborado = Elab.Sen_Codigo"_s,
              u"LEFT OUTER JOIN CadSenha as Cust ON Ho_Customer = Cust.Sen_Codigo"_s,
              u"where Ho_Codigo > 0"_s,
              u"and Ma_TipoExIm = :ppExIm"_s,
              u"and Ho_FinalDest > 0"_s};
    // The period always applies to the flight's arrival.
    d.datas = {{u"Chegada Avião"_s, {u"and Ma_ChegDestDt >= :DataI"_s, u"and Ma_ChegDestDt <= :DataF"_s}}};
    // The item's index is what a choice carries as opcao. "Período" has no registry behind it and
    // TF_HouIrmaPre::RG_OpcaoClick knows it by index 0, so it has to stay first.
    d.opcoes = {
        {u"Período"_s, Cadastro::Nenhum, {}, {}},
        CodigoHouse(u"Cliente"_s, Cadastro::Cliente, u"Cli.Cl_Codigo"_s),
        CodigoHouse(u"Shipper"_s, Cadastro::Cliente, u"Shipper.Cl_Codigo"_s),
        CodigoHouse(u"Consignee"_s, Cadastro::Cliente, u"Cnee.Cl_Codigo"_s),
        CodigoHouse(u"Notify"_s, Cadastro::Cliente, u"Ho_Notify"_s),
        CodigoHouse(u"Origem"_s, Cadastro::Aeroporto, u"Ori.Ae_Codigo"_s),
        CodigoHouse(u"Destino"_s, Cadastro::Aeroporto, u"Des.Ae_Codigo"_s),
        CodigoHouse(u"Agente Origem"_s, Cadastro::Agente, u"AgOrig.Ag_Codigo"_s),
        CodigoHouse(u"Agente Destino"_s, Cadastro::Agente, u"AgDest.Ag_Codigo"_s),
    };
    // "AIR" keeps the test to processes made from air houses. A process of another modal that
    // happens to carry the same code, say 50, does not make air house 50 count as transferred.
    d.grupos = {IntegracaoIrma(u"Ho_Codigo"_s, u"AIR"_s)};
    // Each order ends with the house's key, so houses tied in it come alike
    // in the list and in its workbook's narrower pass, on either engine.
    d.ordens = {{u"Ref. House"_s, u"Order by Ho_Referencia, Ho_Codigo"_s},
                {u"H-AWB"_s, u"Order by Ho_Hawb, Ho_Codigo"_s},
                {u"Data"_s, u"Order by Ho_DtInicial, Ho_Codigo"_s},
                {u"Cliente"_s, u"Order by Cli.Cl_Fanta, Ho_Codigo"_s}};
    // The same eleven fields as the workbook, in the same order. The last value is true on the two
    // date columns, Ma_DtEmissaoAWB and Ma_ChegDestDt, and false on the others.
    d.grade = {{u"Ho_Referencia"_s, u"Ref House"_s, 80, false},  {u"Ho_Hawb"_s, u"H-AWB"_s, 100, false},
               {u"Ma_Mawb"_s, u"Master"_s, 100, false},          {u"Ma_DtEmissaoAWB"_s, u"Data"_s, 75, true},
               {u"Ma_ChegDestDt"_s, u"Chegada"_s, 75, true},     {u"Ori"_s, u"Origem"_s, 120, false},
               {u"Des"_s, u"Destino"_s, 120, false},             {u"Cli"_s, u"Cliente"_s, 150, false},
               {u"Shipper"_s, u"Shipper"_s, 150, false},         {u"Cnee"_s, u"Consignee"_s, 150, false},
               {u"Notify"_s, u"Notify"_s, 150, false}};
    // A function instead of a reference: the session's query is looked up at each call, so this
    // description, which is built once, holds on to no object of a session.
    d.consulta = []() -> db::Query& { return session().relat().qyAir; };
    d.fonte = []() -> db::DataSource& { return session().relat().DS_Air; };
    // The list opens no process; its workbook is its own.
    d.abre = nullptr;
    d.externa = false;
    d.escolher = true;
    return d;
}

} // namespace

const Descricao& DescricaoAir()
{
    // Built at the first call and kept until the program ends, so both forms can work from a
    // reference to the same object.
    static const Descricao d = MontaDescricaoAir();
    return d;
}

// The base statement names :ppExIm, which is no part of the user's choice, so the callback binds
// it. TF_Air_HouRelatPre::LinhasProprias binds the same value on the form's way, and the two have
// to stay equal.
void MontaPesquisaAir(const Escolha& e, db::Query& q)
{
    MontaPesquisa(DescricaoAir(), e, q,
                  [](db::Query& c) { c.paramByName(u"ppExIm"_s).setAsString(u"IMP"_s); });
}

// `colunaCodigo` goes into the statement as text and must name a column of the outer statement.
// With Ho_Codigo the lines read: and NOT EXISTS (Select SV_IntegraCod from S_Servico where
// Sv_IntegraModal = :ppMod and SV_IntegraCod = Ho_Codigo). The parenthesis opened in the first
// line is closed by `processo`.
GrupoFiltro IntegracaoIrma(const QString& colunaCodigo, const QString& modal)
{
    // Written as existence tests: a "NOT IN" over the codes would keep no
    // house at all once one process had none.
    const QString processo = u"and SV_IntegraCod = "_s + colunaCodigo + u")"_s;
    // Captions, lines and values belong together by position. "Ambos" has no lines, so :ppMod is
    // not in its statement and its value is empty.
    return {u"RG_Integra"_s,
            u"Integração"_s,
            {u"Em Aberto"_s, u"Transferido"_s, u"Ambos"_s},
            0,
            {{u"and NOT EXISTS (Select SV_IntegraCod"_s, u"from S_Servico where Sv_IntegraModal = :ppMod"_s, processo},
             {u"and EXISTS (Select SV_IntegraCod"_s, u"from S_Servico where Sv_IntegraModal = :ppMod"_s, processo},
             {}},
            u"ppMod"_s,
            {modal, modal, QString()}};
}

// Writes to the sheet but does not save; the caller owns the workbook. `titulos` and `campos` are
// walked separately, so they should be equally long or titles and values drift apart.
void PlanilhaListaIrma(excel::Sheet& s, db::Query& lista, const QString& titulo, const QStringList& titulos,
                       const QStringList& campos, QProgressBar* progresso, const QStringList& selecao)
{
    // The rows through a pass of their own, reading only the fields written:
    // the list keeps what it has read.
    db::Query estreita(lista.connection());
    // The statement is rebuilt from its first "from " line on: for the air list all from "SELECT
    // Ma_Codigo," to "Cot_Numero" gives way to the three lines of `selecao`. Joins, conditions and
    // order stay, so the rows are the list's own.
    if (!selecao.isEmpty()) {
        // The outer "from" must start a line of its own. The integration group also has a line
        // starting with "from ", but it comes later among the conditions, so the first match is
        // the right one.
        const auto de = std::find_if(lista.SQL.cbegin(), lista.SQL.cend(), [](const QString& l) {
            return l.trimmed().startsWith(u"from "_s, Qt::CaseInsensitive);
        });
        estreita.SQL = selecao + QStringList(de, lista.SQL.cend());
        // The kept conditions still name their parameters, such as :DataI and :ppExIm, and need
        // the values the list was searched with.
        for (const db::Param& p : lista.params())
            estreita.paramByName(p.name).setValue(p.value);
    }
    // `estreita` is declared before the pass and so is destroyed after it.
    db::ListPass q(selecao.isEmpty() ? lista : estreita, campos);
    s.cell(1, 1).setValue(titulo + u" - TRUCK"_s);
    for (int c = 0; c < titulos.size(); ++c)
        s.cell(3, c + 1).setValue(titulos.at(c));
    // The head styled before the rows, which go to the file as they are
    // written on a streaming workbook; the caption does not widen its column.
    constexpr int kColunaAT = 46;
    // AT is 26 + 20 = 46 and BA is 2 * 26 + 1 = 53, both well past the eleven columns of the air
    // list.
    constexpr int kColunaBA = 53;
    s.cell(1, 1).setFontColorBgr(excel::kRed).setBold(true);
    s.range(3, 1, 3, kColunaAT).setFontColorBgr(excel::kBlue).setBold(true);
    s.fitFrom(3);
    // The columns are looked up by name once, before the loop; each cell then reads by index.
    std::vector<int> indices;
    for (const QString& c : campos)
        indices.push_back(q.fieldByName(c).index());
    // Starts on the title row and is raised before each write, so the first row lands on 4. With
    // no rows it stays at 3 and just the head is written.
    int linha = 3;
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        // A null bar is allowed; the rows are then written without showing progress.
        if (progresso)
            progresso->setValue(progresso->value() + 1);
        // Every value as the list's query gives its text, dates included.
        for (int c = 0; c < int(indices.size()); ++c)
            s.cell(linha, c + 1).setNumberFormat(u"@"_s).setValue(q.field(indices[size_t(c)]).asString());
        s.release(linha);
    }
    s.range(3, 1, linha + 1, kColunaBA).autoFitColumns();
}

} // namespace relatorio

// ---------------------------------------------------------------- filters

TF_HouIrmaPre::TF_HouIrmaPre(const relatorio::Descricao& d, const char* nome, QWidget* owner)
    : relatorio::TF_RelatorioPre(d, nome, owner)
{
    // The frame has already built its groups from the description, so this is a second name for an
    // existing widget. A description used here must bring at least one group and one date kind.
    RG_Integra = Grupos.at(0);
    GroupBox1->setTitle(d.datas.at(0).texto);
    // No date kind to choose: the period is the report's one date.
    RG_Data->hide();
    L_FDes = ui::named(new QLabel(this), "L_FDes");
    // The cast is unchecked and holds as long as the frame's top layout is a QVBoxLayout. Index 1
    // makes the note the second entry from the top.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, L_FDes);
    registerTexts();
}

void TF_HouIrmaPre::FormShow()
{
    // The frame's part runs first, so the title set below is the one that stays.
    TF_RelatorioPre::FormShow();
    setWindowTitle(Tr(u"Relatório de Houses"_s) + u" - "_s + Tr(u"Importação"_s));
    L_FDes->setText(u"(Houses "_s + Tr(u"Com"_s).toLower() + u" Final Destination)"_s);
}

void TF_HouIrmaPre::RG_OpcaoClick()
{
    // The frame handles the click first; the text put into Ed_Nome afterwards is then what the
    // field ends with.
    TF_RelatorioPre::RG_OpcaoClick();
    // "Período" names itself.
    if (RG_Opcao->itemIndex() == 0)
        Ed_Nome->setText(RG_Opcao->itemText(0));
}

void TF_HouIrmaPre::DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    // The first line is always the one date kind; the second names the chosen item, so opcao 1
    // reads "Filtro: Cliente" in Portuguese.
    lista.L_pp1->setText(Tr(descricao().datas.at(0).texto));
    lista.L_pp2->setText(Tr(u"Filtro"_s) + u": "_s + RG_Opcao->itemText(e.opcao));
}

TF_Air_HouRelatPre::TF_Air_HouRelatPre(QWidget* owner)
    : TF_HouIrmaPre(relatorio::DescricaoAir(), "F_Air_HouRelatPre", owner)
{
    // These three members point at widgets the frame made, so there is no second copy to keep in
    // step. The new object names replace the frame's, and a search by name must use the new ones.
    RG_Pesquisa = RG_Opcao;
    RG_Pesquisa->setObjectName(u"RG_Pesquisa"_s);
    RG_Pesquisa->setTitle(u"Pesquisar por:"_s);
    EditNome = Ed_Nome;
    EditNome->setObjectName(u"EditNome"_s);
    EditNome->setText(Tr(u"PERÍODO"_s));
    EdCodigo = L_Cod;
    EdCodigo->setObjectName(u"EdCodigo"_s);
    RG_Ordenar->setTitle(u"Ordenar por:"_s);
    SB_Pesq->setToolTip(u"Escolhe parametro para esta Pesquisa"_s);
    registerTexts();
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_Air_HouRelatPre::NovaLista()
{
    // The caller owns the list through the pointer, while this form is also its Qt parent. The
    // list must therefore go before the form does.
    return std::make_unique<TF_Air_HouRelat>(this);
}

void TF_Air_HouRelatPre::LinhasProprias(db::Query& q)
{
    // Adds no line, since the condition already stands in the base statement; what is left is the
    // value.
    q.paramByName(u"ppExIm"_s).setAsString(u"IMP"_s);
}

// ---------------------------------------------------------------- lists

TF_HouIrmaLista::TF_HouIrmaLista(const relatorio::Descricao& d, const char* nome, QStringList campos, QWidget* owner,
                                 QStringList selecao)
    : relatorio::TF_RelatorioLista(d, nome, QString(), owner), campos_(std::move(campos)), selecao_(std::move(selecao))
{
    // Opening a row is not offered here, in line with the null `abre` of the air description.
    SB_Abrir->hide();
    SB_Excel->setText(u"Excel"_s);
    SB_Excel->setToolTip(u"Excel"_s);
    ProgressBar1 = ui::named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    layout()->addWidget(ProgressBar1);
    registerTexts();
}

void TF_HouIrmaLista::FormShow()
{
    // SB_ExcelClick reads this title again for the sheet's caption and when it saves the workbook.
    setWindowTitle(Tr(u"Relatório de Houses"_s) + u" - "_s + Tr(u"Importação"_s));
    TF_RelatorioLista::FormShow();
}

void TF_HouIrmaLista::SB_ExcelClick()
{
    if (!relatorio::PermiteSaida())
        return;
    db::Query& q = descricao().consulta();
    // However the export ends, the button, the grid, the bar and the first row come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &q, excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        exporta.countRows(relatorio::QuantidadeEntregue(q, EdQte));
        // The rows go to the file as they are written: a year of them never
        // stays in memory.
        excel::Workbook book;
        // Set before the sheet is handed over, so that the rows PlanilhaListaIrma releases can
        // leave as they come.
        book.stream(session().settings());
        relatorio::PlanilhaListaIrma(book.activeSheet(), q, windowTitle(), TitulosPlanilha(), campos_, ProgressBar1,
                                     selecao_);
        // Assigned after the save has returned; an export broken off by an exception leaves the
        // earlier value.
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

TF_Air_HouRelat::TF_Air_HouRelat(QWidget* owner)
    : TF_HouIrmaLista(relatorio::DescricaoAir(), "F_Air_HouRelat", relatorio::CamposPlanilhaAir(), owner,
                      relatorio::SelecaoPlanilhaAir())
{
    L_Pp1 = L_pp1;
    L_Pp2 = L_pp2;
}

QStringList TF_Air_HouRelat::TitulosPlanilha() const
{
    // One title for each entry of CamposPlanilhaAir, in its order. They are made at each call, so
    // they follow the language in use at the export.
    return {u"House"_s,       u"H-AWB"_s,   Tr(u"Master"_s),  Tr(u"Data"_s),  Tr(u"Chegada Avião"_s), Tr(u"Origem"_s),
            Tr(u"Destino"_s), Tr(u"Cliente"_s), u"Shipper"_s, u"Consignee"_s, u"Notify"_s};
}

void registraTelasAirHouRelat()
{
    // The list needs no registration, because NovaLista creates it directly.
    registerScreen<TF_Air_HouRelatPre>("TF_Air_HouRelatPre");
}
