/*
 * Fills the cells of the P/L workbook from figures already worked out, and supplies the currency
 * check and the batch readers that the export uses around them. EscreveCabecalho lays out rows 1
 * to 7, FechaCabecalho colours them, EscreveLinha writes one master per call and AjustaColunas
 * sets the widths at the end. LeCasas and the close-date readers run no statement when called:
 * they return objects that query as the pass reaches each batch. The houses read pass through
 * ResumeCasas into the summary that EscreveLinha writes. Heads and rows name their columns by
 * letter separately, so the two must agree.
 */
#include "results/ResultPeriodoPL.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Rounding.h"
#include "platform/ui/MessageDlg.h"
#include "periodo/RelatorioFrame.h"
#include "results/U_CostSheetDetalhe.h"
#include "session/U_Funcao.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

using namespace Qt::StringLiterals;

namespace plperiodo {

int col(const char* letras)
{
    return excel::columnNumber(QLatin1String(letras));
}

namespace {

// An amount that rounds to no cent is left out.
bool zero(double v)
{
    return text::sameCents(v, 0.0);
}

} // namespace

// Writes a head text centred, merging `ate` when given.
void cabeca(excel::Sheet& s, int linha, const char* de, const QString& texto, const char* ate)
{
    excel::Range r = ate ? s.range(linha, col(de), linha, col(ate)) : s.cell(linha, col(de));
    if (ate)
        r.merge();
    // The text goes into the first cell because a merged area shows only its top left value; the
    // centring is applied to the whole range.
    s.cell(linha, col(de)).setValue(texto);
    r.setHorizontalAlignment(excel::AlignCenter);
}

// The row-6 and row-7 heads of a currency block: ORIGINAL and ABERTO over
// their currencies.
void bloco(excel::Sheet& s, const char* const (&colunas)[2][3], int n, const QStringList& moedas)
{
    // The head merges over the n columns in use, so n - 1 picks the last of them: with n = 2 the
    // invoices' ORIGINAL spans R and S.
    cabeca(s, 6, colunas[0][0], u"ORIGINAL"_s, colunas[0][n - 1]);
    cabeca(s, 6, colunas[1][0], Tr(u"ABERTO"_s), colunas[1][n - 1]);
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < n; ++i)
            cabeca(s, 7, colunas[g][i], moedas[i]);
}

void valor(excel::Sheet& s, int linha, const char* coluna, double v)
{
    excel::Range r = s.cell(linha, col(coluna));
    // Set before the test, so a cell whose amount is left out still carries the mask.
    r.setNumberFormat(MascaraExcelDuasCasas());
    if (!zero(v))
        r.setValue(v);
}

void celulaTexto(excel::Sheet& s, int linha, const char* coluna, const QString& t)
{
    // Under the "@" format Excel takes digits as text, which keeps the leading zeros of a
    // reference or a tax id.
    s.cell(linha, col(coluna)).setNumberFormat(u"@"_s).setValue(t);
}

void celulaData(excel::Sheet& s, int linha, const char* coluna, const QDate& d)
{
    // As text the day comes first whatever the regional settings of the machine that opens the
    // workbook, but Excel does not treat the cell as a date. An unset date leaves the cell
    // untouched, format included.
    if (db::dateSet(d))
        s.cell(linha, col(coluna))
            .setNumberFormat(u"@"_s)
            .setValue(d.toString(u"dd/MM/yyyy"_s))
            .setHorizontalAlignment(excel::AlignCenter);
}

void EscreveTopo(excel::Sheet& s, const Cabecalho& c)
{
    const QString textos[] = {c.empresa, c.periodo, c.escolhas};
    for (int linha = 1; linha <= 3; ++linha) {
        s.range(linha, 1, linha, col("I")).merge();
        s.cell(linha, 1).setValue(textos[linha - 1]);
    }
}

void EscreveCabecalho(excel::Sheet& s, const Cabecalho& c)
{
    EscreveTopo(s, c);
    const QString sigla = session().constantes().EdLocSigla;
    cabeca(s, 5, "A", u"Ref."_s);
    cabeca(s, 6, "A", u"Master"_s);
    cabeca(s, 5, "B", Tr(u"Data"_s));
    cabeca(s, 6, "B", Tr(u"Saída"_s));
    cabeca(s, 5, "C", Tr(u"Finalização"_s));
    cabeca(s, 6, "C", Tr(u"Financeira"_s));

    // The four blocks take D to I, K to P, R to U and W to AB, and the columns between them hold
    // only separators. EscreveLinha repeats these letters in its own table: a column moved here
    // has to move there too, or amounts land under the wrong head.
    cabeca(s, 5, "D", u"HOUSE - "_s + c.lado, "I");
    bloco(s, {{"D", "E", "F"}, {"G", "H", "I"}}, 3, {sigla, u"US$"_s, u"Oth"_s});
    cabeca(s, 5, "K", u"MASTER - "_s + c.lado, "P");
    bloco(s, {{"K", "L", "M"}, {"N", "O", "P"}}, 3, {sigla, u"US$"_s, u"Oth"_s});
    cabeca(s, 5, "R", u"INVOICE"_s, "U");
    // Invoices have no column in the local currency. The empty third entries only fill the array's
    // fixed width; passing 3 here would look up a column with no letters.
    bloco(s, {{"R", "S", ""}, {"T", "U", ""}}, 2, {u"US$"_s, u"Oth"_s});
    cabeca(s, 5, "W", Tr(u"Comissão Cliente"_s), "AB");
    bloco(s, {{"W", "X", "Y"}, {"Z", "AA", "AB"}}, 3, {sigla, u"US$"_s, u"Oth"_s});
    // The separators are not centred.
    for (const char* sep : {"J", "Q", "V", "AC"})
        s.cell(5, col(sep)).setValue(u"."_s);

    // The columns outside the blocks: l5 goes to row 5, l6 to row 6 unless empty, and the flag
    // asks for the local currency's sign in row 7.
    const struct {
        const char* coluna;
        QString l5, l6;
        bool sigla;
    } soltas[] = {
        {"AD", u"House"_s, Tr(u"Recebido"_s), true},
        {"AE", u"Master"_s, Tr(u"Pago"_s), true},
        {"AF", u"INVOICE"_s, Tr(u"Liquidada"_s), true},
        {"AG", Tr(u"Comissão"_s), Tr(u"Paga"_s), true},
        {"AH", Tr(u"RESULTADO"_s), Tr(u"em"_s), true},
        {"AI", Tr(u"Tipo"_s), QString(), false},
        {"AJ", Tr(u"Valor"_s).toUpper(), Tr(u"Aberto"_s).toUpper(), true},
        {"AK", Tr(u"Resultado"_s).toUpper(), Tr(u"Previsão"_s), true},
        {"AL", u"Ref."_s, u"Master"_s, false},
        {"AM", u"Modal"_s, QString(), false},
        {"AN", Tr(u"Cliente"_s), QString(), false},
        {"AO", session().constantes().EdLoc_CNPJ, QString(), false},
        {"AP", Tr(u"Vendedor"_s), QString(), false},
    };
    for (const auto& c2 : soltas) {
        cabeca(s, 5, c2.coluna, c2.l5);
        if (!c2.l6.isEmpty())
            cabeca(s, 6, c2.coluna, c2.l6);
        // The member is the flag; the text written is the outer `sigla`, read from the session
        // above.
        if (c2.sigla)
            cabeca(s, 7, c2.coluna, sigla);
    }
}

Resumo ResumeCasas(const std::vector<Casa>& casas)
{
    Resumo r;
    if (casas.empty())
        return r;
    // LeCasas orders a master's houses by Sv_Codigo, so the first one here is the house with the
    // lowest code.
    const Casa& primeira = casas.front();
    r.cliente = primeira.fantasia;
    r.cgc = primeira.cgc;
    r.vendedor = primeira.vendedorNome;
    // Starts with a space of its own, which is why the client text ends up with two spaces before
    // the bracket.
    const QString marca = u" ("_s + Tr(u"Diferente"_s) + u")"_s;
    bool outroCliente = false;
    for (std::size_t i = 0; i < casas.size(); ++i) {
        // Stays true once a client differs, so each later house rewrites the text with a higher
        // number and the last one leaves the master's full count of houses. Clients 7, 7, 9, 7
        // write 3 and then 4, and "4 (houses)" remains; it is not the number of different clients.
        outroCliente = outroCliente || casas[i].cliente != primeira.cliente;
        if (outroCliente) {
            r.cliente = Tr(u"Cliente"_s) + u" "_s + marca + u" - "_s + QString::number(i + 1) + u" (houses)"_s;
            r.cgc.clear();
        }
        // Codes are compared, not names, so two sellers with the same name still count as
        // different. Nothing restores the first seller's name afterwards.
        if (casas[i].vendedor != primeira.vendedor)
            r.vendedor = Tr(u"Vendedor"_s) + marca;
    }
    return r;
}

void EscreveLinha(excel::Sheet& s, int linha, const LinhaMaster& m)
{
    const auto texto = [&](const char* coluna, const QString& t) { celulaTexto(s, linha, coluna, t); };
    const auto data = [&](const char* coluna, const QDate& d) { celulaData(s, linha, coluna, d); };
    const pl::TotaisPL& t = m.totais;
    texto("A", m.referencia);
    data("B", m.saida);
    data("C", m.finaliza);
    // The letters follow the heads of EscreveCabecalho; J, Q, V and AC are missing because the
    // separators are written in row 5 only.
    const struct {
        const char* coluna;
        double v;
    } valores[] = {
        {"D", t.HouOriLoc},  {"E", t.HouOriUsd},  {"F", t.HouOriOutras}, {"G", t.HouAbeLoc},   {"H", t.HouAbeUsd},
        {"I", t.HouAbeOutras}, {"K", t.MasOriLoc}, {"L", t.MasOriUsd},    {"M", t.MasOriOutras}, {"N", t.MasAbeLoc},
        {"O", t.MasAbeUsd},  {"P", t.MasAbeOutras}, {"R", t.InvOriUsd},   {"S", t.InvOriOutras}, {"T", t.InvAbeUsd},
        {"U", t.InvAbeOutras}, {"W", t.ComOriLoc}, {"X", t.ComOriUsd},    {"Y", t.ComOriOutras}, {"Z", t.ComAbeLoc},
        {"AA", t.ComAbeUsd}, {"AB", t.ComAbeOutras}, {"AD", t.HouRecebido}, {"AE", t.MasPago}, {"AF", t.InvLiquidada},
        {"AG", t.ComPaga},   {"AH", t.Resultado},
    };
    for (const auto& v : valores)
        valor(s, linha, v.coluna, v.v);
    // Blue above zero; a zero result, left empty, is still red.
    s.cell(linha, col("AH")).setFontColorBgr(text::roundHalfEven(t.Resultado, 2) > 0 ? excel::kBlue : excel::kRed);
    s.cell(linha, col("AI")).setValue(t.Situacao);
    // Nothing open, no forecast: a settled master leaves both cells empty.
    if (!zero(t.AbertoTaxaDia)) {
        valor(s, linha, "AJ", t.AbertoTaxaDia);
        // A result of 1000 with -200 still open forecasts 800. When the two cancel out, AK is
        // skipped altogether and so gets no mask either.
        const double previsao = t.Resultado + t.AbertoTaxaDia;
        if (!zero(previsao))
            valor(s, linha, "AK", previsao);
    }
    texto("AL", m.referencia);
    texto("AM", m.direcao);
    texto("AN", m.casas.cliente);
    texto("AO", m.casas.cgc);
    texto("AP", m.casas.vendedor);
}

void MostraModoLista(relatorio::TF_RelatorioLista& lista, bool pl)
{
    const QString modo = pl ? u"P/L "_s + session().constantes().EdLocSigla : u"Master"_s;
    lista.setWindowTitle(u"Result"_s + u" - "_s + Tr(u"Relatório"_s) + u" - "_s + modo);
    if (pl)
        lista.SB_Excel->setText(QString());
}

bool ConfereMoedasLote(ui::MessageDlg& MD)
{
    const MoedasPL moedas = PegaMoedasPL(session().connection());
    const QString necessario = Tr(u"Necessário"_s) + u" "_s + Tr(u"Cadastrar"_s) + u" "_s + Tr(u"Moeda"_s) + u" "_s;
    // The local currency is checked first, so with both missing the user sees only its message.
    if (moedas.local == 0) {
        MD.execute(necessario + Tr(u"Nacional"_s), ui::mkInformation, PegaIdioma());
        return false;
    }
    if (moedas.dolar == 0) {
        MD.execute(necessario + Tr(u"USD"_s), ui::mkInformation, PegaIdioma());
        return false;
    }
    return true;
}

void FechaCabecalho(excel::Sheet& s)
{
    s.range(1, 1, 3, col("I")).setFontColorBgr(excel::kRed).setBold();
    // The colour runs past AP, the last column headed above, out to BA, the same limit
    // AjustaColunas uses.
    s.range(5, 1, 7, col("BA")).setFontColorBgr(excel::kBlue).setBold();
    s.fitFrom(5);
}

void AjustaColunas(excel::Sheet& s, int ultimaLinha)
{
    // Measured from row 5 down, so that the title texts of rows 1 to 3 have no say in the widths.
    s.autoFit(1, col("BA"), 5, ultimaLinha + 2);
}

namespace {

// The set close date of each row `sql` reads (Cs_Finaliza), by its key.
Finalizacoes LeDatas(const QStringList& sql, const QString& chaveLista, const QString& colChave)
{
    // `chaveLista` is the key's column in the pass and `colChave` the same key's column in the
    // statement; they have to hold the same code for a row to find its date.
    return Finalizacoes(chaveLista, {{sql, colChave, [](db::Query& q, QDate& data) {
                                          // The statements name the date second.
                                          const QDate d = q.field(1).asDate();
                                          // An unset date leaves `data` as it was instead of
                                          // storing the empty-date value.
                                          if (db::dateSet(d))
                                              data = d;
                                      }}});
}

} // namespace

Finalizacoes LeFinalizacoes()
{
    return LeDatas({u"SELECT Cs_CodMaster, Cs_Finaliza from S_CostSheet"_s, u"where Cs_CodMaster IN (:lista)"_s},
                   u"Mat_Codigo"_s, u"Cs_CodMaster"_s);
}

Finalizacoes LeFinalizacoesServ()
{
    // Same reading as LeFinalizacoes, but from the processes' own sheets and keyed by process code
    // instead of master code.
    return LeDatas({u"SELECT Cs_CodReser, Cs_Finaliza from S_Cost_Serv"_s, u"where Cs_CodReser IN (:lista)"_s},
                   u"Sv_Codigo"_s, u"Cs_CodReser"_s);
}

Casas LeCasas()
{
    // The order by Sv_Codigo decides which house ResumeCasas takes as the first. The outer joins
    // keep a house whose client or seller has no record, so it still enters the count.
    return Casas(u"Mat_Codigo"_s,
                 {{{u"SELECT"_s, u"Sv_CodMaster, Sv_ClienteCod,  Sv_VendCod,  Cl_CGC, Cl_Fanta, Ve_Fantasia"_s,
                    u"from S_Servico"_s, u"LEFT OUTER JOIN Cliente  ON Sv_ClienteCod  = Cl_Codigo"_s,
                    u"LEFT OUTER JOIN Vendedor ON Sv_VendCod     = Ve_Codigo"_s,
                    u"where Sv_CodMaster IN (:lista)"_s, u"Order by Sv_CodMaster, Sv_Codigo"_s},
                   u"Sv_CodMaster"_s,
                   [](db::Query& q, std::vector<Casa>& casas) {
                       // By position, in the statement's order.
                       Casa c;
                       // Field 0 is the master's code, the key the houses are grouped by. A column
                       // added to the SELECT anywhere but at its end shifts these indexes.
                       c.cliente = q.field(1).asInteger();
                       c.vendedor = q.field(2).asInteger();
                       c.cgc = q.field(3).asString();
                       c.fantasia = q.field(4).asString();
                       c.vendedorNome = q.field(5).asString();
                       casas.push_back(std::move(c));
                   }}});
}

} // namespace plperiodo
