/*
 * Brings a record's costs, held in fixed slot columns or in rows of a separate table, into one
 * structure and writes them as groups of cells. Slots::le fills the fixed lines and the reader
 * made by LeAbertos the open ones; EscreveRegistro passes both through Filtro and places those
 * kept with Escreve. Titulos and Escreve rely on the same cell offsets, so they must change
 * together.
 */
#include "periodo/ConceitosPeriodo.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Rounding.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace conceitos {

namespace {

// Compared in cents, so a residue such as 0.001 counts as no value, while a negative amount counts
// as one.
bool ComValorConceito(double v)
{
    return !text::sameCents(v, 0.0);
}

// Dates up to db::emptyDate() mean "not paid" and become an invalid QDate, so later code need only
// test isValid().
QDate PagoConceito(const QDate& d)
{
    return d.isValid() && d > db::emptyDate() ? d : QDate();
}

void TextoConceito(excel::Sheet& s, int linha, int coluna, const QString& t)
{
    s.cell(linha, coluna).setNumberFormat(u"@"_s).setValue(t);
}

} // namespace

namespace {

// The order is a contract with f(0) to f(6) in Slots::le, which reads by position; a new field has
// to be added in both places.
constexpr const char* kCamposSlot[] = {"Nome", "VlrOri", "Md", "Pgto", "FoNom", "Reais", "PgtoDt"};

QString RaizSlot(const QString& prefixo, int n)
{
    return prefixo + u"_Tx"_s + QString::number(n);
}

} // namespace

QStringList CamposSlot(const QString& prefixo, int n)
{
    QStringList r;
    for (const char* campo : kCamposSlot)
        r << RaizSlot(prefixo, n) + QLatin1String(campo);
    return r;
}

void Slots::le(db::Query& q, std::vector<Conceito>& fixos)
{
    constexpr int campos = int(std::size(kCamposSlot));
    // The address tells another query apart, the generation a new set of fields on the same one.
    // Either change rebuilds all 14 * 7 = 98 indexes; slot 3 (n = 2) then starts at index 14.
    if (de_ != &q || geracao_ != q.fieldsGeneration()) {
        colunas_.clear();
        for (int n = 1; n <= 14; ++n)
            for (const QString& c : CamposSlot(prefixo_, n))
                colunas_.push_back(q.fieldByName(c).index());
        de_ = &q;
        geracao_ = q.fieldsGeneration();
    }
    fixos.resize(14);
    for (int n = 0; n < 14; ++n) {
        const int* col = colunas_.data() + n * campos;
        const auto f = [&](int k) { return q.field(col[k]); };
        Conceito& c = fixos[size_t(n)];
        // The caller's vector may still hold another row's lines, so each slot starts from the
        // defaults, which also leave aberto false.
        c = Conceito();
        c.nome = f(0).asString();
        c.valor = f(1).asFloat();
        c.moeda = f(2).asInteger();
        c.lado = f(3).asString();
        c.fornecedor = f(4).asString();
        c.pago = f(5).asFloat();
        c.pagoEm = PagoConceito(f(6).asDate());
    }
}

// By line a slot without value is kept, so the later ones stay under their numbered titles; by
// column it is dropped. With soPagos both ends of the period count, and an unpaid line is dropped
// in either layout.
bool Filtro::escreve(const Conceito& c) const
{
    if (!porLinha && !ComValorConceito(c.valor))
        return false;
    return !soPagos || (c.pagoEm.isValid() && c.pagoEm >= de && c.pagoEm <= ate);
}

int Titulos(excel::Sheet& s, int linha, int coluna, bool porLinha)
{
    QStringList sufixos;
    if (porLinha) {
        for (int n = 1; n <= 14; ++n)
            sufixos << QString::number(n);
        sufixos << u" New"_s << u" New"_s << u" New"_s;
    } else {
        sufixos << QString();
    }
    for (const QString& suf : sufixos) {
        const QString cabecas[kCelulas] = {
            Tr(u"Conceito"_s) + u" "_s + suf, Tr(u"Valor"_s) + u" Ori"_s, Tr(u"Md"_s), Tr(u"Pgto"_s),
            Tr(u"Fornecedor"_s) + u" "_s + suf, Tr(u"Valor Pago"_s), Tr(u"Pgto"_s) + u" "_s + suf, u"."_s};
        for (const QString& t : cabecas)
            s.cell(linha, coluna++).setValue(t);
    }
    return coluna - 1;
}

// Fills the first seven cells of the group; the eighth, titled ".", is left untouched as the
// separator.
void Escreve(excel::Sheet& s, int linha, int coluna, const Conceito& c, const Siglas& siglas)
{
    s.cell(linha, coluna).setValue(c.nome);
    const bool comValor = ComValorConceito(c.valor);
    // An open-ended row gets its number and date formats even where the cell stays blank, and
    // brings its own currency sign instead of looking it up in siglas.
    if (c.aberto) {
        excel::Range v = s.cell(linha, coluna + 1).setNumberFormat(MascaraExcelDuasCasas());
        if (comValor)
            v.setValue(c.valor);
        TextoConceito(s, linha, coluna + 2, c.sigla);
        TextoConceito(s, linha, coluna + 3, c.lado);
        TextoConceito(s, linha, coluna + 4, c.fornecedor);
        excel::Range p = s.cell(linha, coluna + 5).setNumberFormat(MascaraExcelDuasCasas());
        if (ComValorConceito(c.pago))
            p.setValue(c.pago);
        excel::Range d = s.cell(linha, coluna + 6).setNumberFormat(MascaraExcelData());
        if (c.pagoEm.isValid())
            d.setValue(c.pagoEm);
        return;
    }
    if (comValor)
        s.cell(linha, coluna + 1).setNumberFormat(MascaraExcelDuasCasas()).setValue(c.valor);
    // Only an active currency has its sign written.
    if (c.moeda > 0 && siglas.contains(c.moeda))
        TextoConceito(s, linha, coluna + 2, siglas.value(c.moeda));
    if (comValor) {
        TextoConceito(s, linha, coluna + 3, c.lado);
        TextoConceito(s, linha, coluna + 4, c.fornecedor);
    }
    if (ComValorConceito(c.pago))
        s.cell(linha, coluna + 5).setNumberFormat(MascaraExcelDuasCasas()).setValue(c.pago);
    if (c.pagoEm.isValid())
        TextoConceito(s, linha, coluna + 6, db::dateSetText(c.pagoEm));
}

// Only lines that pass the filter are counted, so skipped ones leave no gap. By line from column
// 5, the third written group starts at 5 + 2 * 8 = 21. By column from row 10, three lines end on
// row 12; with none or one written the answer is still row 10.
int EscreveRegistro(excel::Sheet& s, int linha, int coluna, const Filtro& f, const std::vector<Conceito>& fixos,
                    const std::vector<Conceito>& novos, const Siglas& siglas)
{
    int escritos = 0;
    for (const std::vector<Conceito>* grupo : {&fixos, &novos})
        for (const Conceito& c : *grupo) {
            if (!f.escreve(c))
                continue;
            if (f.porLinha) {
                Escreve(s, linha, coluna + escritos * kCelulas, c, siglas);
            } else {
                // Each line after the first goes on a row of its own.
                if (escritos > 0)
                    ++linha;
                Escreve(s, linha, coluna, c, siglas);
            }
            ++escritos;
        }
    return linha;
}

// The lines begin with "and", so they must follow an existing condition. Each slot's test has its
// own parentheses, and the whole "or" chain is wrapped again so it cannot loosen the caller's
// other conditions. The outer copy names the slot columns directly, so the caller's statement must
// already include `tabela`.
QStringList LinhasPagamento(const QString& chave, const QString& tabela, const QString& ligacao,
                            const QString& prefixo)
{
    QStringList pago;
    for (int n = 1; n <= 14; ++n) {
        const QString c = prefixo + u"_Tx"_s + QString::number(n) + u"PgtoDt"_s;
        pago << (n == 1 ? u"   ("_s : u"or ("_s) + c + u" is not null"_s << u"and "_s + c + u" >= :DataI"_s
             << u"and "_s + c + u" <= :DataF)"_s;
    }
    QStringList sql{u"and "_s + chave + u" IN (SELECT "_s + ligacao + u" from "_s + tabela + u" where"_s};
    sql << pago << u")"_s << u"and ("_s << pago << u")"_s;
    return sql;
}

Abertos LeAbertos(const QString& tabela, const QString& prefixo, const QString& ligacao, const QString& chaveLista,
                  const QStringList& juncoes)
{
    const auto c = [prefixo](const char* nome) { return prefixo + u'_' + QLatin1String(nome); };
    QStringList sql{u"SELECT "_s + ligacao + u", "_s + c("Codigo") + u", "_s + c("Nome") + u", "_s + c("Valor") + u", "_s
                        + c("PpCc") + u", "_s + c("ForneNome") + u", "_s + c("PgtoValor") + u", "_s + c("PgtoData") + u","_s,
                    u"       MdOri.Mo_Sigla as SiglaOri, MdPgt.Mo_Sigla as SiglaPgt"_s,
                    u"from "_s + tabela,
                    u"LEFT OUTER JOIN A_Moeda MdOri ON "_s + c("Moeda") + u" = MdOri.Mo_Codigo"_s,
                    u"LEFT OUTER JOIN A_Moeda MdPgt ON "_s + c("PgtoMoeda") + u" = MdPgt.Mo_Codigo"_s};
    // `ligacao` both limits the rows to the batch and names the answer's key column. Ordering by
    // Codigo within it fixes the order in which a record's lines are appended.
    sql << juncoes << u"where "_s + ligacao + u" IN (:lista)"_s << u"order by "_s + ligacao + u", "_s + c("Codigo");
    // Runs later, during the export's pass, so it holds its own copy of the prefix through `c`. It
    // is called once a row and appends, which lets one record gather several lines.
    const auto le = [c](db::Query& q, std::vector<Conceito>& linhas) {
        Conceito l;
        l.aberto = true;
        l.nome = q.fieldByName(c("Nome")).asString();
        l.valor = q.fieldByName(c("Valor")).asFloat();
        l.sigla = q.fieldByName(u"SiglaOri"_s).asString();
        l.lado = q.fieldByName(c("PpCc")).asString();
        l.fornecedor = q.fieldByName(c("ForneNome")).asString();
        l.pago = q.fieldByName(c("PgtoValor")).asFloat();
        l.pagoEm = PagoConceito(q.fieldByName(c("PgtoData")).asDate());
        linhas.push_back(std::move(l));
    };
    return Abertos(chaveLista, {{sql, ligacao, le}});
}

} // namespace conceitos
