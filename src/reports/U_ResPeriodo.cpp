/*
 * Provides the period report of processes in S_Servico on top of the relatorio frame. One shared
 * description holds the statement, search options, grid and workbook columns, and the filter, the
 * list and the Excel options are all constructed from it. The kind of process travels in hidden
 * edits: the filter binds it to :Tp and copies it to the list, which passes it to the editor it
 * opens. Those edits must be filled before FormShow, where the window titles are derived from
 * them. The list reads its current row from the session's shared qyPesq, while opening a process
 * goes through qyServ.
 */
#include "reports/U_ResPeriodo.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Reserva.h"
#include "reports/U_HousePeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace resperiodo {

namespace {

using relatorio::Celula;
using relatorio::CelulaExcel;
using relatorio::LinhaExcel;

// Leaves both callbacks null. The other helpers fill the fourth member to compute the cell's text
// from the row, or the fifth to write the range themselves.
CelulaExcel CelRes(Celula tipo, const QString& campo)
{
    return {tipo, campo, 0, nullptr, nullptr};
}

// A text cell of a date, written only when the date is set.
CelulaExcel DataTextoRes(const QString& campo)
{
    // The lambda captures the field name by value: it is kept in the static description and runs
    // long after this call's reference has ended.
    return {Celula::Texto, campo, 0, [campo](const LinhaExcel& l) { return relatorio::DataCurta(l, campo); },
            nullptr};
}

// A flag's "True", only when it is set; no format.
CelulaExcel BandeiraRes(const QString& campo)
{
    // The comparison is exact and case-sensitive, so "true" or "1" gives an empty cell just as
    // "False" does.
    return {Celula::Simples, campo, 0,
            [campo](const LinhaExcel& l) { return l.texto(campo) == u"True"_s ? u"True"_s : QString(); }, nullptr};
}

// A number above zero in the mask of `casas` decimals (0 or 3); any other
// value leaves the cell empty with its format (no cell of this sheet is
// aligned).
CelulaExcel NumeroRes(const QString& campo, int casas)
{
    // The format is set before the value is tested, which is why empty cells keep it. Any `casas`
    // other than 3 takes the integer mask.
    return {Celula::Simples, campo, 0, nullptr, [campo, casas](excel::Range& c, const LinhaExcel& l) {
                // The pass's masks, made once for all its rows.
                if (const relatorio::PassagemExcel* p = l.passagem())
                    c.setNumberFormat(casas == 3 ? p->mascaraTresCasas() : p->mascaraInteiro());
                else
                    c.setNumberFormat(casas == 3 ? MascaraExcelTresCasas() : MascaraExcelInteiro());
                // A null or non-numeric value converts to 0 and is dropped with the zeros and
                // negatives. The number is written unrounded: 2.5 under the integer mask remains
                // 2.5 in the cell.
                const double v = l.valor(campo).toDouble();
                if (v > 0)
                    c.setValue(v);
            }};
}

// A set date in the date mask; an empty one leaves the cell with its format.
CelulaExcel DataRes(const QString& campo)
{
    // Unlike DataTextoRes, this passes a date value and not text, so the mask decides how it
    // looks. Only the Finalização and Operação columns use it.
    return {Celula::Simples, campo, 0, nullptr, [campo](excel::Range& c, const LinhaExcel& l) {
                c.setNumberFormat(MascaraExcelData());
                const QVariant v = l.valor(campo);
                if (relatorio::DataPreenchida(v))
                    c.setValue(relatorio::DataDoValor(v));
            }};
}

// The channel's name on its colour; any other value an empty, uncoloured cell.
void EscreveCanal(excel::Range& c, const LinhaExcel& l)
{
    // Set ahead of the lookup so that a cell left empty by the return below still has the text
    // format.
    c.setNumberFormat(u"@"_s);
    const QString canal = l.texto(u"Sv_Canal"_s);
    CorDoCanal cor;
    // `cor` has been filled only when CorCanal returns true, so nothing may read it before this
    // test.
    if (!CorCanal(canal, cor))
        return;
    c.setValue(canal);
    // The table's colours carry no alpha byte; fromRgb ignores alpha and gives an opaque colour,
    // so 0x00FF00 is plain green.
    c.setFillColor(QColor::fromRgb(QRgb(cor.fill)));
    // A negative font colour means the cell keeps its default. Of the four channels only "Red"
    // sets one, white on the red fill.
    if (cor.fonte >= 0)
        c.setFontColor(QColor::fromRgb(QRgb(cor.fonte)));
}

relatorio::ColunaExcel ColunaRes(const QString& caixa, const QString& legenda, CelulaExcel celula)
{
    // One box with one cell. Boxes that write two cells, CB_Recebida and CB_Entregue, are spelled
    // out in the table instead.
    return {caixa, legenda, {{}}, {std::move(celula)}, true};
}

relatorio::ColunaExcel TextoRes(const QString& caixa, const QString& legenda, const QString& campo)
{
    return ColunaRes(caixa, legenda, CelRes(Celula::Texto, campo));
}

relatorio::Opcao LivreRes(const QString& texto, const QString& coluna)
{
    // No register stands behind these options, so the typed text is matched against the column
    // itself and ConfereFiltro asks for no code.
    return {texto, relatorio::Cadastro::Nenhum, {}, coluna};
}

// Positions in these lists matter as much as their contents: options, groups and workbook columns
// are later picked by index. Inserting or moving an entry means changing the code that counts on
// its place.
relatorio::Descricao MontaDescricaoRes()
{
    using relatorio::Cadastro;
    relatorio::Descricao d;
    d.titulo = u"Processo por Período"_s;
    d.tituloLista = u"Processo por Período"_s;
    d.contados = u"Processo"_s;
    d.tipo = u"serv"_s; // the filter binds the kind it was opened with
    // The client's tax number comes with the list, for the export.
    d.base = {u"SELECT S_Servico.*, Cl_Cgc from S_Servico"_s, u"LEFT OUTER JOIN Cliente ON Cl_Codigo = Sv_ClienteCod"_s,
              u"where Sv_Codigo > 0"_s, u"and Sv_TipoParam = :Tp"_s};
    d.datas = {{u"Inclusão"_s, relatorio::PeriodoHouse(u"Sv_Data"_s)},
               {u"Finalização Oper"_s, relatorio::PeriodoHouse(u"Sv_Finaliza"_s)},
               {u"Operação"_s, relatorio::PeriodoHouse(u"Sv_Operacao"_s)}};
    // The order must agree with the Op constants ConfereFiltro compares with the chosen index:
    // Periodo is 0, Cliente 3, Fornecedor 4 and Despachante 5. Despachante is looked up in the
    // client register too, but filters on Sv_DespCod.
    d.opcoes = {
        {u"Periodo"_s, Cadastro::Nenhum, {}, {}},
        LivreRes(u"Referência"_s, u"Sv_Referencia"_s),
        LivreRes(u"Conhecimento"_s, u"Sv_NrConhecimento"_s),
        relatorio::CodigoHouse(u"Cliente"_s, Cadastro::Cliente, u"Sv_ClienteCod"_s),
        relatorio::CodigoHouse(u"Fornecedor"_s, Cadastro::Fornecedor, u"Sv_FornCod"_s),
        relatorio::CodigoHouse(u"Despachante"_s, Cadastro::Cliente, u"Sv_DespCod"_s),
        LivreRes(u"Ref. Cliente"_s, u"Sv_ClienteRef"_s),
        LivreRes(u"Status"_s, u"Sv_StatusServico"_s),
    };
    // Open is the empty date, NULL or zero; concluded a set one.
    d.grupos = {{u"RG_Finalizados"_s,
                 u"Finalização"_s,
                 {u"Aberto"_s, u"Concluído"_s, u"Todos"_s},
                 Todos,
                 {{u"and "_s + db::dateEmptySql(u"Sv_Finaliza"_s, u"ppBr"_s)},
                  {u"and "_s + db::dateSetSql(u"Sv_Finaliza"_s, u"ppBr"_s)},
                  {}},
                 {},
                 {}}};
    // Client and supplier are sorted by the names on the process row, so the join to Cliente has
    // no part in the order; it only brings Cl_Cgc.
    d.ordens = {{u"Referência"_s, u"Order by Sv_Referencia"_s},
                {u"Conhecimento"_s, u"Order by Sv_NrConhecimento"_s},
                {u"Cliente"_s, u"Order by Sv_ClienteFanta"_s},
                {u"Fornecedor"_s, u"Order by Sv_FornFanta"_s}};
    d.grade = {{u"Sv_Data"_s, u"Data"_s, 80, true},
               {u"Sv_Referencia"_s, u"Referência"_s, 100, false},
               {u"Sv_NrConhecimento"_s, u"Conhecimento"_s, 120, false},
               {u"Sv_Tipo"_s, u"Tipo Serviço"_s, 120, false},
               {u"Sv_ClienteFanta"_s, u"Cliente"_s, 160, false},
               {u"Sv_Descricao"_s, u"Descrição"_s, 200, false},
               {u"Sv_FornFanta"_s, u"Fornecedor"_s, 160, false},
               {u"Sv_DespFanta"_s, u"Despachante"_s, 160, false}};
    // A function and not a stored reference: the description is built once, while the session is
    // asked for its query at each call. SB_AbrirClick reads the same qyPesq, so both must change
    // together.
    d.consulta = []() -> db::Query& { return session().geral().qyPesq; };
    d.fonte = []() -> db::DataSource& { return session().geral().DS_Pesq; };
    d.botaoAbrir = u"SB_Visualiza"_s;
    d.legendaAbrir = u"Visualiza"_s;
    d.dicaAbrir = u"Visualiza"_s;
    d.campoAbrir = u"Sv_Codigo"_s;
    d.abre = nullptr; // the list opens the process editor itself
    d.chaveLinha = u"Sv_Codigo"_s;
    d.tituloDaCaixa = true;
    // TF_ResPeriodoExcel ties its check box members to these entries by position, so the order
    // here must equal that of its `membros` table. The 33 boxes yield 35 cells when all are
    // ticked, since two of them write a flag and a date.
    d.excel = {
        ColunaRes(u"CB_IncHouse"_s, u"Inclusão"_s, DataTextoRes(u"Sv_Data"_s)),
        TextoRes(u"CB_RefHouse"_s, u"Ref. House"_s, u"Sv_Referencia"_s),
        TextoRes(u"CB_Conhe"_s, u"Conhecimento"_s, u"Sv_NrConhecimento"_s),
        TextoRes(u"CB_Descr"_s, u"Descrição"_s, u"Sv_Descricao"_s),
        ColunaRes(u"CB_Canal"_s, u"Canal"_s, {Celula::Simples, u"Sv_Canal"_s, 0, nullptr, EscreveCanal}),
        TextoRes(u"CB_Vend"_s, u"Vendedor"_s, u"Sv_VendNome"_s),
        TextoRes(u"CB_Cust"_s, u"Customer"_s, u"Sv_CustNome"_s),
        ColunaRes(u"CB_Fup1"_s, u"Follow-up 1"_s, DataTextoRes(u"Sv_FollowUp1Dt"_s)),
        ColunaRes(u"CB_Fup2"_s, u"Follow-up 2"_s, DataTextoRes(u"Sv_FollowUp2Dt"_s)),
        TextoRes(u"CB_Cliente"_s, u"Cliente"_s, u"Sv_ClienteFanta"_s),
        TextoRes(u"CB_CNPJ"_s, u"C.N.P.J."_s, u"Cl_Cgc"_s),
        TextoRes(u"CB_CliRef"_s, u"Ref. Cliente"_s, u"Sv_ClienteRef"_s),
        TextoRes(u"CB_CliAtt"_s, u"Contato"_s, u"Sv_ClienteContato"_s),
        TextoRes(u"CB_ForNome"_s, u"Fornecedor"_s, u"Sv_FornFanta"_s),
        TextoRes(u"CB_ForRef"_s, u"Ref. Fornecedor"_s, u"Sv_FornRef"_s),
        TextoRes(u"CB_ForAtt"_s, u"Contato"_s, u"Sv_FornContato"_s),
        TextoRes(u"CB_DesNome"_s, u"Despachante"_s, u"Sv_DespFanta"_s),
        TextoRes(u"CB_DesRef"_s, u"Ref. Despachante"_s, u"Sv_DespRef"_s),
        TextoRes(u"CB_DesAtt"_s, u"Contato"_s, u"Sv_DespContato"_s),
        ColunaRes(u"CB_Peso"_s, u"Peso"_s, NumeroRes(u"Sv_Peso"_s, 3)),
        ColunaRes(u"CB_Cuba"_s, u"Cubagem"_s, NumeroRes(u"Sv_Cubagem"_s, 3)),
        TextoRes(u"CB_TpCarga"_s, u"Tipo Carga"_s, u"Sv_TipoCarga"_s),
        ColunaRes(u"CB_Vol"_s, u"Volume"_s, NumeroRes(u"Sv_NrVol"_s, 0)),
        TextoRes(u"CB_TpVol"_s, u"Tipo Vol"_s, u"Sv_TipoVol"_s),
        ColunaRes(u"CB_Imo"_s, u"Carga IMO"_s, BandeiraRes(u"Sv_CargaIMO"_s)),
        {u"CB_Recebida"_s, u"Recebida / DOC"_s, {{}, {}},
         {BandeiraRes(u"Sv_RecebidaSN"_s), DataTextoRes(u"Sv_RecebidaDt"_s)}, true},
        {u"CB_Entregue"_s, u"Entrega / Final"_s, {{}, {}},
         {BandeiraRes(u"Sv_EntregaSN"_s), DataTextoRes(u"Sv_EntregaDt"_s)}, true},
        TextoRes(u"CB_Area"_s, u"Área"_s, u"Sv_IntegraArea"_s),
        TextoRes(u"CB_Modal"_s, u"Modal"_s, u"Sv_IntegraModal"_s),
        TextoRes(u"CB_NRef"_s, u"N / Ref.:"_s, u"Sv_IntegraRef"_s),
        TextoRes(u"CB_Filial"_s, u"Filial"_s, u"Sv_FilialNome"_s),
        ColunaRes(u"CB_Finaliza"_s, u"Finalização"_s, DataRes(u"Sv_Finaliza"_s)),
        ColunaRes(u"CB_Operacao"_s, u"Operação"_s, DataRes(u"Sv_Operacao"_s)),
    };
    return d;
}

} // namespace

const relatorio::Descricao& DescricaoResPeriodo()
{
    // Built on the first call and kept until the program ends, so the reference may be held by
    // every screen that receives it.
    static const relatorio::Descricao d = MontaDescricaoRes();
    return d;
}

// Returns false for an unknown or empty channel and then leaves `cor` untouched. Names are matched
// exactly, including case.
bool CorCanal(const QString& canal, CorDoCanal& cor)
{
    static const struct {
        const char* nome;
        // Colours are written as 0xRRGGBB; -1 in `fonte` stands for no font colour of its own.
        int fill, fonte;
    } kCanais[] = {{"Green", 0x00FF00, -1}, {"Red", 0xFF0000, 0xFFFFFF}, {"Yellow", 0xFFFF00, -1},
                   {"Gray", 0xC0C0C0, -1}};
    for (const auto& c : kCanais)
        if (canal == QLatin1String(c.nome)) {
            cor = {c.fill, c.fonte};
            return true;
        }
    return false;
}

// Gives the translated word for a kind, or an empty string for a kind it does not know. The
// FormShow methods ask for it only for "serv" and "desp", so "truck" keeps the frame's title there
// and gets its word only when the editor is opened.
QString PalavraServ(const QString& tipo)
{
    if (tipo == u"serv"_s)
        return Tr(u"Serviço"_s);
    if (tipo == u"desp"_s)
        return Tr(u"Despacho"_s);
    if (tipo == u"truck"_s)
        return Tr(u"Trucking"_s);
    return {};
}

} // namespace resperiodo

using namespace resperiodo;
using ui::named;

// ---------------------------------------------------------------- filter

TF_ResPeriodoPre::TF_ResPeriodoPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(DescricaoResPeriodo(), "F_ResPeriodoPre", owner)
{
    // These members are second names for widgets the frame has already made, not new ones;
    // changing one changes the frame's widget.
    Epp_Codigo = L_Cod;
    SB_Chama = SB_Pesq;
    SB_Chama->setObjectName(u"SB_Chama"_s);
    SB_Chama->setToolTip(u"Escolhe parametro para esta Pesquisa"_s);
    BB_Fechar = SB_Fechar;
    BB_Fechar->setObjectName(u"BB_Fechar"_s);
    // Index 0 is the RG_Finalizados entry, the single group in the description; a group added
    // before it would shift this.
    RG_Finalizados = Grupos.at(0);
    GB_Nome->setTitle(u"Digite Nome Total ou Parcial"_s);
    // Never shown: these two edits carry the kind and the export/import word from whoever opens
    // the filter to MontaLista and PreparaLista.
    Epp_Serv = named(new QLineEdit(this), "Epp_Serv");
    Epp_ExpImp = named(new QLineEdit(this), "Epp_ExpImp");
    Epp_Serv->hide();
    Epp_ExpImp->hide();
    connect(RG_Finalizados, &ui::RadioGroup::itemClicked, this, [this] { RG_FinalizadosClick(); });
    registerTexts();
}

void TF_ResPeriodoPre::FormShow()
{
    // Goes first so that the title set below has the last word over the frame's own.
    TF_RelatorioPre::FormShow();
    const QString palavra = Epp_Serv->text();
    if (palavra == u"serv"_s || palavra == u"desp"_s)
        setWindowTitle(Tr(u"Relatório"_s) + u" - "_s + PalavraServ(palavra));
}

void TF_ResPeriodoPre::RG_OpcaoClick()
{
    // The frame's steps, but the date kind stays as chosen: a typed start
    // only ignores it.
    const int data = RG_Data->itemIndex();
    TF_RelatorioPre::RG_OpcaoClick();
    // Puts back the index saved before the frame's step, and the next line makes the group usable
    // again whatever the option chosen.
    RG_Data->setItemIndex(data);
    RG_Data->setEnabled(true);
    SB_Chama->setToolTip(u"Escolhe parametro para esta Pesquisa"_s);
    Ed_Nome->setFocus();
}

void TF_ResPeriodoPre::RG_FinalizadosClick()
{
    Ed_Nome->setFocus();
}

// Checks in order: a text for every option but Periodo, then a chosen code for the three register
// options, then the dates. With Cliente, a typed "Mar" and no code is refused; with Referência,
// "Mar" passes at once and the dates are not checked.
bool TF_ResPeriodoPre::ConfereFiltro()
{
    const int opcao = RG_Opcao->itemIndex();
    // Returns false itself, so a check can show its message, restore the focus and leave in one
    // statement.
    const auto recusa = [this](const QString& texto) {
        MD.execute(Tr(texto), ui::mkInformation, PegaIdioma());
        Ed_Nome->setFocus();
        return false;
    };
    if (opcao != OpPeriodo && Ed_Nome->text().isEmpty())
        return recusa(u"Digite um Nome parcial ou total:"_s);
    const bool parte = opcao == OpCliente || opcao == OpFornecedor || opcao == OpDespachante;
    bool inteiro = false;
    // Only the success flag matters here: an empty or non-numeric code label fails, and the
    // converted number is discarded.
    Epp_Codigo->text().toInt(&inteiro);
    if (parte && !inteiro)
        return recusa(u"Escolher a opção:"_s);
    // ValidaPeriodo answers with an empty text when the period is accepted.
    if (opcao == OpPeriodo || parte)
        return ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty();
    return true;
}

bool TF_ResPeriodoPre::MontaLista(const relatorio::Escolha& e, db::Query& q)
{
    // The frame must write the statement first, because :Tp comes from the base text and cannot be
    // bound before it is there.
    TF_RelatorioPre::MontaLista(e, q);
    // The kind the menu command opened the filter with.
    q.paramByName(u"Tp"_s).setAsString(Epp_Serv->text());
    return true;
}

void TF_ResPeriodoPre::PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha&)
{
    // The cast is unchecked and relies on NovaLista creating a TF_ResPeriodo; the two must be
    // changed together.
    auto& res = static_cast<TF_ResPeriodo&>(lista);
    res.Ed_Serv->setText(Epp_Serv->text());
    res.Ed_ExpImp->setText(Epp_ExpImp->text());
}

void TF_ResPeriodoPre::DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    // Reads for example "Pesquisa Cliente: Mar". ParametrosExcel later hands both lines on to the
    // Excel options, so their wording appears there too.
    lista.L_pp1->setText(Tr(u"Pesquisa"_s) + u" "_s + RG_Opcao->itemText(e.opcao) + u": "_s + Ed_Nome->text());
    lista.L_pp2->setText(Tr(u"Ordenado por"_s) + u" "_s + RG_Ordenar->itemText(e.ordem));
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_ResPeriodoPre::NovaLista()
{
    return std::make_unique<TF_ResPeriodo>(this);
}

// ---------------------------------------------------------------- list

TF_ResPeriodo::TF_ResPeriodo(QWidget* owner)
    : relatorio::TF_RelatorioLista(DescricaoResPeriodo(), "F_ResPeriodo", u"TF_ResPeriodoExcel"_s, owner)
{
    // As in the filter, these are further names for the frame's widgets; the object names change
    // with them.
    Ed_Qte = EdQte;
    Ed_Qte->setObjectName(u"Ed_Qte"_s);
    L_P1 = L_pp1;
    L_P1->setObjectName(u"L_P1"_s);
    L_P2 = L_pp2;
    L_P2->setObjectName(u"L_P2"_s);
    SB_Visualiza = SB_Abrir;
    BB_Fechar = SB_Fechar;
    BB_Fechar->setObjectName(u"BB_Fechar"_s);
    GB_Qte->setTitle(u"Qtde"_s);
    Ed_Serv = named(new QLineEdit(this), "Ed_Serv");
    Ed_ExpImp = named(new QLineEdit(this), "Ed_ExpImp");
    Ed_Serv->hide();
    Ed_ExpImp->hide();
    // Enter in the grid opens the process; Ctrl+Delete still deletes nothing.
    listKeys({DBGrid1}, [this] { SB_VisualizaClick(); });
    registerTexts();
}

void TF_ResPeriodo::FormShow()
{
    TF_RelatorioLista::FormShow();
    const QString tipo = Ed_Serv->text();
    if (tipo == u"serv"_s || tipo == u"desp"_s)
        setWindowTitle(PalavraServ(tipo) + u" - "_s + Tr(u"Relatório"_s));
}

void TF_ResPeriodo::SB_AbrirClick()
{
    // A missing value converts to 0. Listed codes are above zero by the base statement, so 0 can
    // only mean that there is no current process.
    const int codigo = db::currentValue(session().geral().qyPesq, u"Sv_Codigo"_s).toInt();
    AbreServ(codigo);
    db::Query& serv = session().serv().qyServ;
    // Closes qyServ on both ways out, the refusal and the normal end; it stays open until
    // MostraReserva has returned.
    const db::CloseOnExit fecha(serv);
    // Also catches a process that was deleted after the list was loaded. The active test comes
    // first so that no field is read from a closed query.
    if (!serv.active() || serv.fieldByName(u"Sv_Codigo"_s).asInteger() <= 0) {
        MD.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
        return;
    }
    // The editor works on its own query: the list keeps its rows.
    const QString tipo = Ed_Serv->text();
    const QString palavra = PalavraServ(tipo);
    MostraReserva(this, tipo, palavra + u" - "_s + Tr(u"Lançamento"_s), Ed_ExpImp->text(), palavra);
}

ScreenParams TF_ResPeriodo::ParametrosExcel() const
{
    // Apart from Caption, the keys repeat the object names TF_ResPeriodoExcel gives its widgets in
    // its constructor; a name changed there has to change here.
    return {{u"Caption"_s, windowTitle() + u" - Excel"_s}, {u"L_De"_s, L_De->text()},
            {u"L_Ate"_s, L_Ate->text()},                   {u"L_Qte"_s, Ed_Qte->text()},
            {u"Ed_pp1"_s, L_P1->text()},                   {u"Ed_pp2"_s, L_P2->text()}};
}

// ---------------------------------------------------------------- Excel options

TF_ResPeriodoExcel::TF_ResPeriodoExcel(QWidget* owner)
    : relatorio::TF_RelatorioExcel(DescricaoResPeriodo(), "F_ResPeriodoExcel", owner)
{
    L_De = Label5;
    L_De->setObjectName(u"L_De"_s);
    L_Ate = Label6;
    L_Ate->setObjectName(u"L_Ate"_s);
    L_Qte = Label2;
    L_Qte->setObjectName(u"L_Qte"_s);
    Ed_pp1 = EditParam1;
    Ed_pp1->setObjectName(u"Ed_pp1"_s);
    Ed_pp2 = EditParam2;
    Ed_pp2->setObjectName(u"Ed_pp2"_s);
    GroupBox2->setTitle(u"GERAL"_s);
    // Holds the addresses of the members so that one loop can fill them: entry 4, CB_Canal,
    // receives the fifth box, the one made for the fifth column of the description.
    QCheckBox** const membros[] = {
        &CB_IncHouse, &CB_RefHouse, &CB_Conhe,   &CB_Descr,    &CB_Canal,   &CB_Vend,    &CB_Cust,
        &CB_Fup1,     &CB_Fup2,     &CB_Cliente, &CB_CNPJ,     &CB_CliRef,  &CB_CliAtt,  &CB_ForNome,
        &CB_ForRef,   &CB_ForAtt,   &CB_DesNome, &CB_DesRef,   &CB_DesAtt,  &CB_Peso,    &CB_Cuba,
        &CB_TpCarga,  &CB_Vol,      &CB_TpVol,   &CB_Imo,      &CB_Recebida, &CB_Entregue, &CB_Area,
        &CB_Modal,    &CB_NRef,     &CB_Filial,  &CB_Finaliza, &CB_Operacao};
    // Guards the length of this table only. A swapped pair still compiles and would bind two
    // members to each other's boxes.
    static_assert(std::size(membros) == 33);
    for (size_t i = 0; i < std::size(membros); ++i)
        *membros[i] = Caixas().at(i);
    registerTexts();
}

void TF_ResPeriodoExcel::FormShow()
{
    const TF_Constantes& k = session().constantes();
    // These captions join a translated word to a fixed part, so they are composed here at show
    // time and replace the plain ones from the description.
    CB_CliRef->setText(u"Ref. "_s + Tr(u"Cliente"_s));
    // Mexico shows its customs document number in place of the supplier's reference; the column
    // still reads Sv_FornRef.
    CB_ForRef->setText(k.EdLocPais == u"Mexico"_s ? u"Nr. Pedimento"_s : u"Ref. "_s + Tr(u"Fornecedor"_s));
    CB_DesRef->setText(u"Ref. "_s + Tr(u"Despachante"_s));
    CB_Imo->setText(Tr(u"Carga"_s) + u" IMO"_s);
    CB_Recebida->setText(Tr(u"Recebida"_s) + u" / DOC"_s);
    CB_Entregue->setText(Tr(u"Entrega"_s) + u" / Final"_s);
    // The tax number's caption depends on the configured country settings, so it replaces the
    // description's "C.N.P.J.".
    CB_CNPJ->setText(k.EdLoc_CNPJ);
}

void registraTelasResPeriodo()
{
    // The list is absent because NovaLista constructs it directly. The Excel options are
    // registered under the same name the list's constructor passes to the frame, and the two
    // strings must stay equal.
    registerScreen<TF_ResPeriodoPre>("TF_ResPeriodoPre");
    registerScreen<TF_ResPeriodoExcel>("TF_ResPeriodoExcel");
}
