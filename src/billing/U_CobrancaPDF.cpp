/*
 * Turns the notice current in TDM_Serv.qyCobra into a printed report, a PDF or a prepared e-mail.
 * Printing and saving take the same path: refusals, a confirmation, a new TF_CobrancaPDF,
 * MontaAvisoPDF run inside documents::fill, output only if the filling succeeded, then the charges
 * query reopened. The notice's figures are read straight from the shared query, so its current row
 * must not move between the first check and the output. Process, client and goods are read by key
 * through separate queries. Amounts are tested for zero or sign in cents, so floating-point
 * remnants print no line and choose no title. The e-mail path uses the same helpers but fills no
 * layout.
 */
#include "billing/U_CobrancaPDF.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndTextos.h"
#include "company/U_Endereco.h"
#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Screens.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

const QStringList& TitulosAviso()
{
    // Built once, on the first call, so the returned reference stays valid. Positions matter:
    // kTituloDemonstrativoReceber (1) and kTituloDemonstrativoDevolver (3) index this list, as
    // does AvisoEscolhido::titulo, so a title inserted before them shifts their meaning.
    static const QStringList titulos = {u"Aviso de Cobrança"_s,      u"Demonstrativo a Receber"_s,
                                        u"Solicitação de Numerário"_s, u"Demonstrativo a Devolver"_s,
                                        u"Emissão de Documentos"_s,  u"Nota de Despesas"_s,
                                        u"Fatura"_s};
    return titulos;
}

namespace {

// The helpers below read through this shared query instead of a copy of the row; whatever moves
// its cursor changes the notice they answer for.
db::Query& avisoCobra()
{
    return session().serv().qyCobra;
}

QString cobTexto(const QString& campo)
{
    return db::currentText(avisoCobra(), campo);
}

double cobValor(const QString& campo)
{
    return db::currentFloat(avisoCobra(), campo);
}

// Gives 0 when the value is null, which the callers take, like a negative code, as no notice
// selected.
int cobCodigo()
{
    return db::currentValue(avisoCobra(), u"Cob_Codigo"_s).toInt();
}

bool exterior()
{
    return session().constantes().EdExterior == u"True"_s;
}

QString tituloAviso(int titulo)
{
    // QList::value answers an empty string for an index outside the list, where operator[] would
    // be undefined.
    return Tr(TitulosAviso().value(titulo));
}

void informa(const QString& texto, int tipo = ui::mkInformation)
{
    ui::MessageDlg md;
    md.execute(texto, tipo, PegaIdioma());
}

// Only the OK button counts as consent; every other way of ending the dialog answers false.
bool confirma(const QString& texto)
{
    ui::MessageDlg md;
    return md.execute(texto, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) == ui::mrOk;
}

QString avisoCancelado()
{
    return Tr(u"Aviso"_s) + u" "_s + Tr(u"Cancelado"_s) + u"."_s;
}

bool cancelado()
{
    // The comparison is exact and case-sensitive: this status is stored in capitals, while
    // MontaAvisoPDF looks for "Calculado" in mixed case.
    return cobTexto(u"Cob_Status"_s) == u"CANCELADO"_s;
}

// The refusals print and PDF share: a cancelled notice, a notice in
// preparation (its slot boxes ticked) beside the stored one, no notice.
bool avisoImprimivel(const AvisoEscolhido& aviso)
{
    // The order decides which single message the user sees: a cancelled notice is reported as such
    // even if slot boxes are ticked too.
    if (cancelado()) {
        informa(avisoCancelado());
        return false;
    }
    // With boxes ticked it would be unclear whether the user means the choice being prepared or
    // the stored notice, so nothing is printed until they are cleared.
    if (aviso.taxasMarcadas) {
        informa(Tr(u"Existe"_s) + u" "_s + Tr(aviso.conceitos) + u" "_s + Tr(u"Selecionado"_s));
        return false;
    }
    if (cobCodigo() <= 0) {
        informa(Tr(u"Não tem"_s) + u" "_s + Tr(u"Aviso"_s));
        return false;
    }
    return true;
}

bool confirmaGerar()
{
    return confirma(Tr(u"Deseja gerar"_s) + u" "_s + Tr(u"Aviso"_s) + u" "_s + Tr(u"Selecionado"_s) + u" ?"_s);
}

// The process row a notice belongs to, read afresh by its key.
struct Processo {
    // Set only when the row is found. For a missing process the codes stay 0 and the texts empty,
    // and the later lookups run with key 0.
    int codigo = 0;
    int codMaster = 0;
    int codDestino = 0;
    int codCliente = 0;
    QString tipo, referencia, clienteRef, clienteFanta, conhecimento, refCotacao;
    QStringList observacao;
};

// Uses a query of its own, so the process row open in TDM_Serv.qyServ is neither moved nor
// required to be the notice's process.
Processo leProcesso(int codigo)
{
    Processo p;
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT * from S_Servico"_s, u"where Sv_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    if (!q.eof()) {
        p.codigo = codigo;
        p.codMaster = q.fieldByName(u"Sv_CodMaster"_s).asInteger();
        p.codDestino = q.fieldByName(u"Sv_CodDestino"_s).asInteger();
        p.codCliente = q.fieldByName(u"Sv_ClienteCod"_s).asInteger();
        p.tipo = q.fieldByName(u"Sv_TipoParam"_s).asString();
        p.referencia = q.fieldByName(u"Sv_Referencia"_s).asString();
        p.clienteRef = q.fieldByName(u"Sv_ClienteRef"_s).asString();
        p.clienteFanta = q.fieldByName(u"Sv_ClienteFanta"_s).asString();
        p.conhecimento = q.fieldByName(u"Sv_NrConhecimento"_s).asString();
        p.refCotacao = q.fieldByName(u"Sv_Transf_RefCota"_s).asString();
        const QString obs = q.fieldByName(u"Sv_Observacao"_s).asString();
        // Splitting an empty text would give a list with one empty string, hence the test. The
        // pattern tries \r\n first so that a Windows line break counts once: "A\r\nB" gives A and
        // B, with no blank line between them.
        if (!obs.isEmpty())
            p.observacao = obs.split(QRegularExpression(u"\r\n|\n|\r"_s));
    }
    q.close();
    return p;
}

// Reads one text by one integer key. The statement must name its parameter :pp1, and a null result
// comes back as an empty string, which the callers test to drop the whole label.
QString texto(const QString& sql, int chave)
{
    return session().connection().scalar(sql, {{u"pp1"_s, chave}}).toString();
}

// Goes from the house to its master in one statement, so a caller needs only the process code, not
// Sv_CodMaster.
QString refMaster(int codServ)
{
    return texto(u"SELECT Mat_RefMaster from S_TruckMaster\nwhere Mat_Codigo IN\n(SELECT Sv_CodMaster from S_Servico\n"
                 u"  where Sv_Codigo = :pp1)"_s,
                 codServ);
}

// A line of the charge memos: name, original amount, currency, and the rate
// with the local amount only when a rate was applied.
void linhaConceito(TF_CobrancaPDF& pdf, const QString& nome, double original, const QString& moeda, double taxa,
                   double reais)
{
    // The five memos are parallel columns, so each call adds exactly one entry to every one of
    // them. An empty string is added where there is no rate; skipping it would shift the later
    // lines of that column up against the wrong names.
    pdf.PDF_MemoNome->add(nome);
    pdf.PDF_MemoOri->add(text::formatAmount(original));
    pdf.PDF_MemoMD->add(moeda);
    // qFuzzyIsNull treats a magnitude up to 1e-12 as zero, so a rate that is only rounding noise
    // leaves both the rate and the local amount blank.
    const bool comTaxa = !qFuzzyIsNull(taxa);
    pdf.PDF_MemoTx->add(comTaxa ? text::formatRate(taxa) : QString());
    pdf.PDF_MemoReal->add(comTaxa ? text::formatAmount(reais) : QString());
}

// Unlike the slots, whose local amount is stored in the notice, these lines have theirs computed
// here from rate and value. At a rate of 0.5 a value of 0.25 gives 0.125, which prints as 0.12.
// The order by Adn_Codigo keeps the sequence the same from one printing to the next.
void ConceitosNewPDF(TF_CobrancaPDF& pdf, int codCobra)
{
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT * from S_AdicionalNew"_s, u"where Adn_CodCobra = :ppCodCobra"_s,
                        u"order by Adn_Codigo"_s};
    q.paramByName(u"ppCodCobra"_s).setAsInteger(codCobra);
    q.open();
    for (; !q.eof(); q.next()) {
        const double valor = q.fieldByName(u"Adn_Valor"_s).asFloat();
        // A line worth zero cents is left out entirely, name included.
        if (text::toCents(valor) == 0)
            continue;
        const double taxa = q.fieldByName(u"Adn_PgTaxa"_s).asFloat();
        // A line counts to the cent, halves to the even cent, as the notice
        // counted it when it was made.
        linhaConceito(pdf, q.fieldByName(u"Adn_Nome"_s).asString(), valor,
                      PegaSiglaMoeda(q.fieldByName(u"Adn_Moeda"_s).asInteger()), taxa,
                      text::roundHalfEven(taxa * valor, 2));
    }
    q.close();
}

// Adds name and value in pairs, so that the two memos stay level. Taxes come first, in the order
// of the table below, and the advance last.
void deducoes(TF_CobrancaPDF& pdf)
{
    struct Deducao {
        const char* imposto;
        bool comBase;
    };
    // Each code builds its column names: "IR" reads Cob_IRValor, Cob_IRNome, Cob_IRAliquota and
    // Cob_IRBase. OT has comBase false, so Cob_OTBase is not read and its line ends after the
    // percentage.
    for (const Deducao& d : {Deducao{"SS", true}, Deducao{"IR", true}, Deducao{"CS", true}, Deducao{"OT", false}}) {
        const QString c = u"Cob_"_s + QLatin1String(d.imposto);
        const double valor = cobValor(c + u"Valor"_s);
        if (text::toCents(valor) == 0)
            continue;
        QString linha = cobTexto(c + u"Nome"_s) + u"   "_s
                        + text::formatFloat(u"##0.00"_s, cobValor(c + u"Aliquota"_s)) + u"%   "_s;
        if (d.comBase)
            linha += text::formatAmount(cobValor(c + u"Base"_s));
        pdf.PDF_DeducaoNome->add(linha);
        pdf.PDF_DeducaoVlr->add(text::formatAmount(valor));
    }
    const double adianta = cobValor(u"Cob_Adianta"_s);
    // The advance has neither rate nor base, so it carries a fixed name; an advance of zero cents
    // adds no line.
    if (text::toCents(adianta) != 0) {
        pdf.PDF_DeducaoNome->add(u"Adiantamento"_s);
        pdf.PDF_DeducaoVlr->add(text::formatAmount(adianta));
    }
}

// Fills the page header from the process already read plus lookups by its keys. The client's name
// and address and RLL_Conhe are assigned only when there is data for them; otherwise they keep
// what the layout held, so this expects a newly built one.
void cabecalhoProcesso(TF_CobrancaPDF& pdf, const Processo& p)
{
    const QString ctrc = texto(u"SELECT Tchn_CTRC_Nr from S_TruckConheHouNac\nwhere Tchn_CodHouse = :pp1"_s, p.codigo);
    // The caption is part of the text, so that a process without a waybill shows nothing at all
    // instead of a lone "CTRC:".
    pdf.RLL_CTRC->text = ctrc.isEmpty() ? QString() : u"CTRC:  "_s + ctrc;
    const QString master = refMaster(p.codigo);
    pdf.RLL_Master->text = master.isEmpty() ? QString() : u"Ref. Master:  "_s + master;

    db::Query cli(&session().connection());
    cli.SQL = QStringList{u"SELECT Cl_Nome, Cl_CGC, Cl_End, Cl_Cid, Cl_Cep"_s, u"from Cliente where Cl_Codigo = :pp1"_s};
    cli.paramByName(u"pp1"_s).setAsInteger(p.codCliente);
    cli.open();
    if (!cli.eof()) {
        pdf.RLL_End->text = cli.fieldByName(u"Cl_End"_s).asString() + u"  "_s + cli.fieldByName(u"Cl_Cid"_s).asString()
                            + u"  "_s + cli.fieldByName(u"Cl_Cep"_s).asString();
        pdf.PDF_Razao->text = cli.fieldByName(u"Cl_Nome"_s).asString();
        const QString cgc = cli.fieldByName(u"Cl_CGC"_s).asString();
        // The tax number is appended to the name already placed in PDF_Razao, so this must follow
        // that assignment; a number made only of spaces counts as absent.
        if (!cgc.trimmed().isEmpty())
            pdf.PDF_Razao->text += u"     "_s + session().constantes().EdLoc_CNPJ + u": "_s + cgc;
    }
    cli.close();

    // The origin of the house's own master: a process without one has none,
    // whatever master another screen has open.
    pdf.PDF_Origem->text = texto(u"SELECT Mat_OriPortoNome from S_TruckMaster\nwhere Mat_Codigo = :pp1"_s, p.codMaster);

    db::Query des(&session().connection());
    des.SQL = QStringList{u"SELECT Det_TermDesNome, Det_PortoDesNome from S_TruckDestino"_s,
                          u"where Det_Codigo = :pp1"_s};
    des.paramByName(u"pp1"_s).setAsInteger(p.codDestino);
    des.open();
    // The separator is printed whenever the destination row exists, even if the port or the
    // terminal name is blank.
    pdf.PDF_Destino->text = des.eof() ? QString()
                                      : des.fieldByName(u"Det_PortoDesNome"_s).asString() + u" - "_s
                                            + des.fieldByName(u"Det_TermDesNome"_s).asString();
    des.close();

    pdf.PDF_Ref->text = p.referencia;
    pdf.PDF_RefCliente->text = p.clienteRef;
    pdf.PDF_Status->text = texto(u"SELECT Sv_StatusServico from S_Servico\nwhere Sv_Codigo = :pp1"_s, p.codigo);
    // Caption and number are separate labels, so both are emptied together when the process came
    // from no quotation.
    const bool cotacao = !p.refCotacao.isEmpty();
    pdf.RLL_CotaTit->text = cotacao ? u"Nr. "_s + Tr(u"Cotação"_s) + u":"_s : QString();
    pdf.RLL_CotaNr->text = cotacao ? p.refCotacao : QString();
    if (!p.conhecimento.isEmpty())
        pdf.RLL_Conhe->text = Tr(u"Conhecimento"_s) + u":  "_s + p.conhecimento;
}

void totalAviso(TF_CobrancaPDF& pdf)
{
    const double total = cobValor(u"Cob_ValorTotal"_s);
    const qint64 centavos = text::toCents(total);
    const bool mostra = centavos != 0;
    pdf.PDF_TotalTit->visible = pdf.PDF_Loc->visible = pdf.PDF_VlrLocR->visible = mostra;
    if (!mostra)
        return;
    pdf.PDF_TotalTit->text = centavos > 0 ? u"TOTAL A RECEBER"_s : u"DEVOLUÇÃO TOTAL"_s;
    // In exterior mode the total bears the notice's own total currency, Cob_TotalMD; otherwise it
    // bears the local symbol from the constants. MontaAvisoPDF makes the same choice for the
    // column heading, so the two must change together.
    pdf.PDF_Loc->text = exterior() ? u"VL "_s + PegaSiglaMoeda(db::currentValue(avisoCobra(), u"Cob_TotalMD"_s).toInt())
                                   : session().constantes().EdLocSigla;
    pdf.PDF_VlrLocR->text = text::formatAmount(total);
}

} // namespace

// Cabecalho is built from a band of RLReport1, so RLReport1 must stay declared before it in the
// class: members are initialised in declaration order. That call also creates the page header used
// below.
TF_CobrancaPDF::TF_CobrancaPDF() : Cabecalho(RLReport1.pageHeader(300))
{
    using report::Align;
    RLReport1.title = u"Aviso"_s;
    RLReport1.creator = u"Kelmora do Brasil"_s;
    const double w = RLReport1.bandWidth();

    // Relies on the page header, created in the initialiser list, being the first band of the
    // report.
    report::Band& topo = *RLReport1.bands().front();
    PDF_Data = &topo.label(w - 160, 88, QString(), Align::Right, 160).fixedBox(160);
    PDF_Hora = &topo.label(w - 160, 104, QString(), Align::Right, 160).fixedBox(160);
    PDF_Titulo = &topo.label(0, 104, QString(), Align::Center, w).fixedBox(w).font(13, true);
    // Each entry passes the address of a member pointer, which receives the label that will hold
    // the value. Without its entry a pointer stays unset, and the filling would write through it.
    documents::poeLegendas(topo, {
        {"Nr:", true, 8, 132, &PDF_NrAviso, 90, 300},
        {"Processo:", true, 8, 150, &PDF_Ref, 90, 200},
        {"Cliente:", true, 8, 186, &PDF_Razao, 90, 620},
        {"Endereço:", true, 8, 204, &RLL_End, 90, 620},
        {"Ref. Cliente:", true, 8, 222, &PDF_RefCliente, 90, 260},
        {"Origem:", true, 8, 240, &PDF_Origem, 90, 260},
        {"Destino:", true, 360, 240, &PDF_Destino, 430, 280},
        {"Status:", true, 360, 258, &PDF_Status, 430, 280},
    });
    RLL_Master = &topo.label(360, 150, QString(), Align::Right, 350).fixedBox(350);
    RLL_CTRC = &topo.label(360, 168, QString(), Align::Right, 350).fixedBox(350);
    RLL_Conhe = &topo.label(360, 222, QString(), Align::Right, 350).fixedBox(350);
    RLL_CotaTit = &topo.label(8, 258).fixedBox(110);
    RLL_CotaTit->style.bold = true;
    RLL_CotaNr = &topo.label(120, 258).fixedBox(230);
    // Sits at the bottom of the header: 278 plus a height of 16 ends at 294, within the band's
    // 300.
    RLM_Merc = &topo.memo(8, 278, w - 16, 16);
    RLM_Merc->font(8);

    // The captions share their left edges and widths with the memos of the detail band: 8, 300,
    // 420, 470 and 590. Moving a column means changing both bands.
    report::Band& colunas = RLReport1.columnHeader(24);
    colunas.caption(8, 2, u"Nome Taxas"_s).style.bold = true;
    colunas.caption(300, 2, u"VL Original"_s, Align::Right, 100).fixedBox(100).style.bold = true;
    colunas.caption(420, 2, u"Moeda"_s).style.bold = true;
    colunas.caption(470, 2, u"Taxa"_s, Align::Right, 110).fixedBox(110).style.bold = true;
    PDF_MdLoc = &colunas.label(590, 2, QString(), Align::Right, 120).fixedBox(120);
    PDF_MdLoc->style.bold = true;
    colunas.rule(0, 20, w);

    // A single detail band holds the whole table: every charge is a line inside these five memos,
    // not a band of its own.
    report::Band& linhas = RLReport1.detail(20);
    PDF_MemoNome = &linhas.memo(8, 2, 285, 16);
    PDF_MemoOri = &linhas.memo(300, 2, 100, 16, Align::Right);
    PDF_MemoMD = &linhas.memo(420, 2, 45, 16);
    PDF_MemoTx = &linhas.memo(470, 2, 110, 16, Align::Right);
    PDF_MemoReal = &linhas.memo(590, 2, 120, 16, Align::Right);

    // The closing part is split into four summary bands: partial and deductions, due date and
    // total, free text, signature.
    Sumario1 = &RLReport1.summary(44);
    Sumario1->rule(0, 2, w);
    RLL_TitParc = &Sumario1->label(300, 6).fixedBox(200);
    RLL_TitParc->style.bold = true;
    RLL_VlrParc = &Sumario1->label(590, 6, QString(), Align::Right, 120).fixedBox(120);
    RLL_VlrParc->style.bold = true;
    PDF_DeducaoNome = &Sumario1->memo(300, 24, 280, 16);
    PDF_DeducaoVlr = &Sumario1->memo(590, 24, 120, 16, Align::Right);

    report::Band& s2 = RLReport1.summary(30);
    RLL_Vencto = &s2.caption(8, 8, u"Vencimento:"_s);
    PDF_Vencto = &s2.label(100, 8).fixedBox(120);
    PDF_Vencto->style.bold = true;
    PDF_TotalTit = &s2.label(300, 8).fixedBox(180);
    PDF_TotalTit->style.bold = true;
    PDF_Loc = &s2.label(490, 8).fixedBox(90);
    PDF_VlrLocR = &s2.label(590, 8, QString(), Align::Right, 120).fixedBox(120);
    PDF_VlrLocR->style.bold = true;

    report::Band& s3 = RLReport1.summary(24);
    PDF_Texto = &s3.memo(8, 4, w - 16, 16);

    report::Band& s4 = RLReport1.summary(90);
    s4.caption(8, 10, u"Atenciosamente,"_s);
    PDF_Assina = &s4.label(8, 40).fixedBox(400);
    PDF_Departamento = &s4.label(8, 56).fixedBox(400);
    PDF_FoneFax = &s4.label(8, 72).fixedBox(400);

    RLReport1.pageFooter(10);
}

// Composes the list in a fixed order: goods, observations, containers. Each part is left out when
// it has no rows, though the blank line after the goods is added regardless.
QStringList MercadoriaTruck(int codHouse, int codMaster)
{
    QStringList linhas;
    db::Connection& conn = session().connection();
    // Read on statements of their own: the trucking editor may have the
    // house's goods and the master's containers open behind the notice.
    db::Query itens(&conn);
    itens.SQL = QStringList{u"SELECT * from S_TruckItens"_s, u"where Itt_CodHouse = :pp1"_s, u"Order by Itt_Item"_s};
    itens.paramByName(u"pp1"_s).setAsInteger(codHouse);
    itens.open();
    // Tests the first row only; the heading needs a row with a positive code, while the loop below
    // runs for whatever rows there are.
    if (!itens.eof() && itens.fieldByName(u"Itt_Codigo"_s).asInteger() > 0)
        linhas << Tr(u"Mercadoria"_s) + u":"_s;
    const QString quatro = u"    "_s;
    // Captures the query by reference and so reads the row the loop stands on. A zero or negative
    // figure adds neither label nor number, which keeps unfilled fields out of the line.
    auto numero = [&](const char* campo, const QString& rotulo, const QString& mascara, QString& linha) {
        const double v = itens.fieldByName(QLatin1String(campo)).asFloat();
        if (v > 0)
            linha += rotulo + text::formatFloat(mascara, v) + quatro;
    };
    // The text counterpart of numero. An item 1 with nothing else filled gives "Item: 1" followed
    // by the four spaces that separate the fields.
    auto palavra = [&](const char* campo, const QString& rotulo, QString& linha) {
        const QString v = itens.fieldByName(QLatin1String(campo)).asString();
        if (!v.isEmpty())
            linha += rotulo + v + quatro;
    };
    for (; !itens.eof(); itens.next()) {
        QString linha;
        palavra("Itt_Item", u"Item: "_s, linha);
        numero("Itt_Volume", Tr(u"Volume:"_s) + u" "_s, u"#,##0"_s, linha);
        numero("Itt_PesoBruto", Tr(u"Peso Bruto (Kgs)"_s) + u": "_s, u"#,##0.000"_s, linha);
        numero("Itt_PesoLiquido", Tr(u"Peso Líquido (Kgs)"_s) + u": "_s, u"#,##0.000"_s, linha);
        numero("Itt_Cubagem", Tr(u"Cubagem (M3)"_s) + u": "_s, u"#,##0.000"_s, linha);
        palavra("Itt_Especie", Tr(u"Espécie"_s) + u": "_s, linha);
        palavra("Itt_Fatura", Tr(u"NF"_s) + u": "_s, linha);
        // The currency symbol goes into the label because numero writes the label just before the
        // number; it therefore vanishes with the label when the value is not positive.
        numero("Itt_ValorCIF",
               Tr(u"Valor CIF"_s) + u": "_s + u"  "_s + PegaSiglaMoeda(itens.fieldByName(u"Itt_MoedaCIF"_s).asInteger())
                   + u"  "_s,
               u"#,##0.00"_s, linha);
        const QString di = itens.fieldByName(u"Itt_NrDI"_s).asString();
        // The date is looked at only when there is a number, so a date alone prints nothing.
        if (!di.isEmpty()) {
            linha += u"DI: "_s + di;
            const QDate data = itens.fieldByName(u"Itt_DataDI"_s).asDate();
            if (data.isValid())
                linha += u"  DI: "_s + text::formatDate(data);
            linha += quatro;
        }
        // The empty string puts a blank line between one item and the next.
        linhas << linha << QString();
    }
    itens.close();

    linhas << QString();
    db::Query obs(&conn);
    obs.SQL = QStringList{u"SELECT Tchn_C_Obs1, Tchn_C_Obs2, Tchn_C_Obs3"_s, u"from S_TruckConheHouNac"_s,
                          u"where Tchn_CodHouse = :pp1"_s};
    obs.paramByName(u"pp1"_s).setAsInteger(codHouse);
    obs.open();
    if (!obs.eof())
        for (const char* campo : {"Tchn_C_Obs1", "Tchn_C_Obs2", "Tchn_C_Obs3"}) {
            const QString v = obs.fieldByName(QLatin1String(campo)).asString();
            // Blank observations are skipped, but a kept one is added untrimmed.
            if (!v.trimmed().isEmpty())
                linhas << v;
        }
    obs.close();

    db::Query cntr(&conn);
    cntr.SQL = QStringList{u"SELECT * from S_Container"_s, u"where Ct_CodMaster = :pp1"_s, u"ORDER BY Ct_Numero"_s};
    cntr.paramByName(u"pp1"_s).setAsInteger(codMaster);
    cntr.open();
    // The heading depends on there being a container. A number X1 of type 40 prints as "X1[40]".
    if (!cntr.eof()) {
        linhas << Tr(u"Container"_s) + u":"_s;
        for (; !cntr.eof(); cntr.next())
            linhas << cntr.fieldByName(u"Ct_Numero"_s).asString() + u"["_s + cntr.fieldByName(u"Ct_Tipo"_s).asString()
                          + u"]"_s;
        linhas << QString();
    }
    cntr.close();
    return linhas;
}

// Sets the branch and the kind of text in the session's shared text settings, where they remain
// after the call. It also asks the user a question, so it runs with the layout half filled.
QStringList TextoBancario(const QStringList& observacao)
{
    QStringList linhas;
    const QString filial = cobTexto(u"Cob_FilialNome"_s);
    // A notice without a branch name leaves the branch set earlier in the session in force.
    if (!filial.isEmpty())
        session().textos.FilialTextos = filial;
    if (confirma(Tr(u"Imprimir"_s) + u" "_s + Tr(u"Observação"_s) + u"?"_s)) {
        linhas << QString();
        linhas << observacao;
        linhas << QString();
    }
    // Must come before textos is created: the object takes no arguments, and its MemoGeral is read
    // straight after.
    session().textos.TipoTextos = u"Cobra"_s;
    const TF_EndTextos textos;
    linhas << textos.MemoGeral;
    return linhas;
}

// Expects avisoImprimivel to have passed and qyAdicional to stand on the charges row of the
// notice's process, because the slot names come from there while the amounts come from the notice.
void MontaAvisoPDF(TF_CobrancaPDF& pdf, const AvisoEscolhido& aviso)
{
    // Status "Calculado" governs two things: whether the partial may show here, and whether the
    // bank text is added at the end.
    const bool calculado = cobTexto(u"Cob_Status"_s) == u"Calculado"_s;
    const double parcial = cobValor(u"Cob_ValorParcial"_s);
    const bool mostraParcial = calculado && text::toCents(parcial) != 0;
    pdf.RLL_TitParc->visible = pdf.RLL_VlrParc->visible = mostraParcial;
    if (mostraParcial) {
        pdf.RLL_TitParc->text = u"PARCIAL"_s;
        pdf.RLL_VlrParc->text = text::formatAmount(parcial);
    }

    pdf.Cabecalho.fill(u"CNPJ"_s);
    pdf.PDF_Titulo->text = tituloAviso(aviso.titulo);

    // The memos are filled by appending, so without this a second filling of the same layout would
    // repeat every line.
    for (report::Memo* m : {pdf.PDF_MemoNome, pdf.PDF_MemoOri, pdf.PDF_MemoMD, pdf.PDF_MemoTx, pdf.PDF_MemoReal,
                            pdf.PDF_DeducaoNome, pdf.PDF_DeducaoVlr, pdf.PDF_Texto, pdf.RLM_Merc})
        m->clear();
    pdf.PDF_NrAviso->text = cobTexto(u"Cob_Numero"_s) + (cancelado() ? u" - Cancelado"_s : QString());

    const Processo p = leProcesso(db::currentValue(avisoCobra(), u"Cob_CodServico"_s).toInt());
    cabecalhoProcesso(pdf, p);

    const QDate vencimento = db::currentValue(avisoCobra(), u"Cob_Vencimento"_s).toDate();
    // Two conditions: the notice has a valid due date, and the user chose to show it. Caption and
    // date are hidden together.
    const bool mostraVencto = vencimento.isValid() && aviso.vencimento;
    pdf.RLL_Vencto->visible = pdf.PDF_Vencto->visible = mostraVencto;
    pdf.PDF_Vencto->text = mostraVencto ? text::formatDate(vencimento) : QString();

    // Goods and containers are looked up for trucking processes alone; for other types the memo
    // stays empty.
    if (p.tipo == u"truck"_s)
        pdf.RLM_Merc->lines = MercadoriaTruck(p.codigo, p.codMaster);

    // The date is that of the notice's issue, while the hour below is taken at the moment of
    // filling.
    pdf.PDF_Data->text = text::formatDate(db::currentValue(avisoCobra(), u"Cob_DataEmissao"_s).toDate());
    // Called just before AgoraServidor is read, so that the hour does not come from an earlier
    // reading.
    PegaDataServidor();
    pdf.PDF_Hora->text = session().constantes().AgoraServidor.time().toString(u"HH:mm"_s) + u" hs"_s;

    const QString siglaTotal = PegaSiglaMoeda(db::currentValue(avisoCobra(), u"Cob_TotalMD"_s).toInt());
    pdf.PDF_MdLoc->text = u"VL "_s + (exterior() ? siglaTotal : session().constantes().EdLocSigla);

    db::Query& adicional = session().serv().qyAdicional;
    // The return inside the lambda skips just the one slot; the others go on. Rate and local
    // amount are the stored ones, so a later change of exchange rate does not alter a reprinted
    // notice.
    slot::paraCada([&](int n) {
        const double original = cobValor(slot::coluna(u"Cob"_s, n, u"Orig"_s));
        if (text::toCents(original) == 0)
            return;
        linhaConceito(pdf, db::currentText(adicional, slot::coluna(u"Adc"_s, n, u"Nome"_s)), original,
                      PegaSiglaMoeda(db::currentValue(avisoCobra(), slot::coluna(u"Cob"_s, n, u"Md"_s)).toInt()),
                      cobValor(slot::coluna(u"Cob"_s, n, u"Taxa"_s)), cobValor(slot::coluna(u"Cob"_s, n, u"Reais"_s)));
    });
    // Runs after the slots so that the open-ended lines continue the same five columns beneath
    // them.
    ConceitosNewPDF(pdf, cobCodigo());
    deducoes(pdf);
    totalAviso(pdf);
    if (calculado)
        pdf.PDF_Texto->lines = TextoBancario(p.observacao);

    const TF_Constantes& c = session().constantes();
    pdf.PDF_Assina->text = c.EAssinatura;
    pdf.PDF_Departamento->text = c.EDepartamento;
    pdf.PDF_FoneFax->text = LinhaTelefones();
}

namespace {

// Reads the charges again after an output, whether or not it succeeded. A query that was closed is
// left closed.
void reabreAdicional()
{
    db::Query& adicional = session().serv().qyAdicional;
    if (!adicional.active())
        return;
    adicional.close();
    adicional.open();
}

} // namespace

// The title is corrected before the confirmation, so aviso.titulo keeps the new value for the
// caller even if the user then declines.
void ImprimeAviso(AvisoEscolhido& aviso)
{
    if (!avisoImprimivel(aviso))
        return;
    // A statement is to receive or to give back by the sign of its total.
    const bool negativo = text::toCents(cobValor(u"Cob_ValorTotal"_s)) < 0;
    // A negative total forces the give-back title over any other; a zero or positive one replaces
    // only that title and respects the rest. With -120.00, title 0 becomes 3; with 0.00, title 3
    // becomes 1 and title 6 stays.
    if (negativo && aviso.titulo != kTituloDemonstrativoDevolver) {
        aviso.titulo = kTituloDemonstrativoDevolver;
        informa(tituloAviso(aviso.titulo));
    } else if (!negativo && aviso.titulo == kTituloDemonstrativoDevolver) {
        aviso.titulo = kTituloDemonstrativoReceber;
        informa(tituloAviso(aviso.titulo));
    }
    if (!confirmaGerar())
        return;
    TF_CobrancaPDF pdf;
    // cabecalhoProcesso writes this label only when the process has a waybill, so it starts out
    // empty.
    pdf.RLL_Conhe->text.clear();
    // Nothing goes to the printer unless the filling reported success.
    if (documents::fill([&] { MontaAvisoPDF(pdf, aviso); }, u"Erro ao gerar PDF"_s))
        documents::printCopies(pdf.RLReport1, aviso.owner);
    reabreAdicional();
}

// Takes the notice's choices as const: the title is used as chosen, without the correction by sign
// that ImprimeAviso makes.
void SalvaAvisoPdf(const AvisoEscolhido& aviso)
{
    if (!avisoImprimivel(aviso))
        return;
    if (!confirmaGerar())
        return;
    TF_CobrancaPDF pdf;
    pdf.RLL_Conhe->text.clear();
    documents::PdfSave save;
    save.prefix = u"AVISO_"_s;
    save.reference = cobTexto(u"Cob_Numero"_s);
    save.folder = documents::pastaAvisos();
    // The layout is filled before the dialog, so a notice that cannot be
    // built never asks for a file name.
    if (documents::fill([&] { MontaAvisoPDF(pdf, aviso); }))
        documents::savePdf(pdf.RLReport1, save, [] {}, aviso.owner);
    reabreAdicional();
}

// Has its own checks instead of avisoImprimivel: ticked slot boxes do not stop the e-mail, and a
// missing notice gets the general message for no record selected.
void EmailAviso(const AvisoEscolhido& aviso)
{
    if (cancelado()) {
        informa(avisoCancelado());
        return;
    }
    if (cobCodigo() <= 0) {
        informa(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    const QString titulo = tituloAviso(aviso.titulo);
    if (!confirma(Tr(u"Confirma ?"_s) + u"  "_s + titulo))
        return;

    const Processo p = leProcesso(db::currentValue(avisoCobra(), u"Cob_CodServico"_s).toInt());
    // MontaEmailAssunto
    QString assunto = titulo;
    // Trucking clients are given the master's reference, others the process's own. Title "Fatura",
    // master M1 and client reference C9 give "Fatura - Ref Master: M1 - Ref.Cli: C9".
    if (p.tipo == u"truck"_s)
        assunto += u" - Ref Master: "_s + refMaster(p.codigo);
    else
        assunto += u" - Ref: "_s + p.referencia;
    if (!p.clienteRef.trimmed().isEmpty())
        assunto += u" - Ref.Cli: "_s + p.clienteRef;
    // The body opens with the company's heading lines; the notice, the waybill and the signature
    // are appended in that order.
    QStringList corpo = documents::cabecalhoEmail(u"CNPJ"_s);
    QString para;
    db::Query cli(&session().connection());
    cli.SQL = QStringList{u"SELECT Cl_Codigo, Cl_EmailExpo from Cliente"_s, u"where cl_Codigo = :Param"_s};
    cli.paramByName(u"Param"_s).setAsInteger(p.codCliente);
    cli.open();
    // The semicolon is added even after an empty address; only a client that is not found leaves
    // the recipients empty.
    if (!cli.eof())
        para = cli.fieldByName(u"Cl_EmailExpo"_s).asString() + u";"_s;
    cli.close();

    // MontaEmailCorpo
    corpo << titulo + u": "_s + cobTexto(u"Cob_Numero"_s) + u" "_s + (cancelado() ? u" - Cancelado"_s : QString())
          << QString() << u"Ref: "_s + p.referencia << QString();
    if (!p.conhecimento.isEmpty())
        corpo << Tr(u"Conhecimento"_s) + u":  "_s + p.conhecimento;
    // MontaEmailAssinatura
    const TF_Constantes& c = session().constantes();
    corpo << QString() << Tr(u"Atenciosamente,"_s) << QString() << c.EAssinatura << c.EDepartamento << c.EEmail
          << LinhaTelefones();

    // Hands everything over as texts keyed by field name, so these names must match those the
    // e-mail screen expects. The body lines are joined by \n into one text.
    openScreen(u"TF_Email"_s,
               {{u"Caption"_s, titulo + u" "_s + Tr(u"envio por e-mail"_s)},
                {u"Ed_TipoPara"_s, u"cliente"_s},
                {u"Ed_Assunto"_s, assunto},
                {u"L_ParaFanta"_s, p.clienteFanta},
                {u"MemoPara"_s, para},
                {u"M_Corpo"_s, corpo.join(u'\n')}},
               aviso.owner);
}
