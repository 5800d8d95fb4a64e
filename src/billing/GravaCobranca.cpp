/*
 * Stores a calculated billing notice with its charge lines and advances, reads the data the
 * calculation needs beforehand, and cancels a notice again. Storing locks the process row, checks
 * that the billed slots are still free, numbers and inserts the notice, then marks lines and
 * advances with its key, all in one transaction. Cancelling runs in the caller's transaction and
 * takes the reverse path, status first, then the advances and lines. Both rely on updates whose
 * WHERE repeats the condition, so a row changed by another workstation is not overwritten. The SQL
 * fragments for a live Nota Fiscal and for received amounts are shared by the state query and the
 * cancellation.
 */
#include "billing/GravaCobranca.h"

#include "data/DataModule.h"
#include "data/Moedas.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Mark.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/db/UpdateSql.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

using namespace Qt::StringLiterals;

namespace cobranca {

namespace {

// Thrown inside the storing unit when the notice can no longer be stored as
// calculated; the unit rolls back.
struct Conflito { };

// A conflict and a database error both give this text, since in either case nothing was stored and
// the user has to calculate again.
QString mensagemRefazer()
{
    return Tr(u"Problema na atualização."_s) + u"\r\r"_s + Tr(u"Necessário"_s) + u" "_s + Tr(u"Refazer"_s) + u"."_s;
}

QString col(int n, const char* campo)
{
    return slot::coluna(u"Cob"_s, n, QLatin1String(campo));
}

// The slots the notice bills are on no live notice and not received.
void confereSlots(db::Connection& conn, const Nota& nota)
{
    // Read from the database inside the unit, after the process row is held, so the answer
    // includes a notice stored while this one was being calculated.
    const slot::Marcas cobrados = slot::cobrados(conn, nota.codServico);
    QStringList recebidos;
    for (int n = 1; n <= slot::Count; ++n) {
        if (!nota.taxas[size_t(n)].cobrado)
            continue;
        if (cobrados[size_t(n)])
            throw Conflito{};
        // The zero date is no receipt: the notice offered the slot.
        recebidos << db::dateSetSql(slot::coluna(u"Adc"_s, n, u"RecDt"_s), u"ppVazia"_s);
    }
    // Without a billed slot the list of conditions would be empty and "and ()" is not valid SQL; a
    // notice made only of lines has nothing to check here.
    if (recebidos.isEmpty())
        return;
    // One query tests all billed slots together: the conditions are joined by "or", so a single
    // received slot makes the count positive and refuses the whole notice.
    const int achados = conn.scalar(u"SELECT COUNT(0) from S_Adicional\nwhere Adc_CodServ = :pp1\nand ("_s
                                        + recebidos.join(u" or "_s) + u")"_s,
                                    {{u"pp1"_s, nota.codServico}, {u"ppVazia"_s, db::emptyDate()}})
                            .toInt();
    if (achados > 0)
        throw Conflito{};
}

// Inserts the notice row through a cached query and returns its new key. Columns that are not
// assigned here stay null in the inserted record, which is how an unbilled slot, a missing due
// date or an unused tax group is left out.
int insereNota(db::Connection& conn, const Nota& nota, const QString& numero)
{
    db::UpdateSql up(TDataModule::declared(u"S_Cobranca"_s));
    db::Query q(&conn);
    q.cachedUpdates = true;
    q.updateObject = &up;
    q.SQL = {u"SELECT * from S_Cobranca"_s, u"where Cob_Codigo = :pp1"_s};
    // The query is opened for key 0 to obtain the columns of the table for the insert, not to read
    // an existing notice.
    q.paramByName(u"pp1"_s).setAsInteger(0);
    q.open();
    q.insert();
    auto f = [&q](const QString& nome) { return q.fieldByName(nome); };
    const int codigo = db::KeyGenerator(conn).next(u"dbo.S_Cobranca"_s);
    f(u"Cob_Codigo"_s).setAsInteger(codigo);
    f(u"Cob_CodServico"_s).setAsInteger(nota.codServico);
    f(u"Cob_Numero"_s).setAsString(numero);
    for (int n = 1; n <= slot::Count; ++n) {
        const SlotNota& s = nota.taxas[size_t(n)];
        // avisoRecebido later recognises a billed slot by its nonzero Orig column, so nothing may
        // be written for a slot the notice does not bill.
        if (!s.cobrado)
            continue;
        f(col(n, "Orig")).setAsFloat(s.orig);
        f(col(n, "Md")).setAsInteger(s.moeda);
        // Local value and rate are written as a pair; without them both columns stay null rather
        // than 0.
        if (s.comReais) {
            f(col(n, "Reais")).setAsFloat(s.reais);
            f(col(n, "Taxa")).setAsFloat(s.taxa);
        }
        if (s.trib)
            f(col(n, "Trib")).setAsString(u"True"_s);
    }
    if (nota.vencimento.isValid())
        f(u"Cob_Vencimento"_s).setAsDate(nota.vencimento);
    f(u"Cob_ValorParcial"_s).setAsFloat(nota.parcial);
    f(u"Cob_Status"_s).setAsString(nota.status);
    const std::pair<const char*, const Imposto*> grupos[] = {
        {"SS", &nota.ss}, {"IR", &nota.ir}, {"CS", &nota.cs}, {"OT", &nota.ot}};
    // The group code is part of the column name: "SS" fills Cob_SSNome, Cob_SSAliquota, Cob_SSBase
    // and Cob_SSValor. A group without a name is skipped whole, even if it has amounts.
    for (const auto& [g, imp] : grupos) {
        if (imp->nome.isEmpty())
            continue;
        const QString p = u"Cob_"_s + QLatin1String(g);
        f(p + u"Nome"_s).setAsString(imp->nome);
        f(p + u"Aliquota"_s).setAsFloat(imp->aliquota);
        f(p + u"Base"_s).setAsFloat(imp->base);
        f(p + u"Valor"_s).setAsFloat(imp->valor);
    }
    // Read once from the server, so issue date, user date and user hour agree with each other and
    // do not depend on the workstation's clock.
    const QDateTime agora = conn.serverNow();
    f(u"Cob_DataEmissao"_s).setAsDate(agora.date());
    f(u"Cob_Usuario"_s).setAsString(nota.usuario);
    f(u"Cob_UsuData"_s).setAsDate(agora.date());
    f(u"Cob_UsuHora"_s).setAsDateTime(agora);
    f(u"Cob_Adianta"_s).setAsFloat(nota.adianta);
    f(u"Cob_FilialCod"_s).setAsInteger(nota.filialCod);
    f(u"Cob_FilialNome"_s).setAsString(nota.filialNome);
    if (nota.totalMd > 0)
        f(u"Cob_TotalMD"_s).setAsInteger(nota.totalMd);
    f(u"Cob_ValorTotal"_s).setAsFloat(nota.total);
    // With cached updates post only places the row in the query's cache; applyUpdates sends the
    // insert to the server, and commitUpdates then clears the pending change. The surrounding
    // transaction still decides whether the row remains.
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    return codigo;
}

// MarcaConceitosCobrados: each chosen line, still free, takes the notice
// (stamped, so an older copy of the line can no longer post it free).
void marcaLinhas(db::Connection& conn, const Nota& nota, int codigo, const QString& numero)
{
    // The condition on each line repeats that it belongs to the process and has neither notice nor
    // receipt, with null and 0 both meaning free. The expected count of 1 turns a line taken
    // meanwhile into a failure instead of a silent skip.
    for (const Linha& l : nota.linhas)
        GravaMarca(conn, {u"S_AdicionalNew"_s,
                          u"Adn_CodCobra = :ppCC, Adn_NumCobra = :ppNC, Adn_PgTaxa = :ppTX"_s,
                          u"Adn_Codigo = :ppOri\nand Adn_CodServ = :ppServ\n"
                          u"and (Adn_CodCobra is NULL or Adn_CodCobra = 0)\n"
                          u"and (Adn_CodRecibo is NULL or Adn_CodRecibo = 0)"_s,
                          {{u"ppCC"_s, codigo},
                           {u"ppNC"_s, numero},
                           {u"ppTX"_s, l.taxa},
                           {u"ppOri"_s, l.codigo},
                           {u"ppServ"_s, nota.codServico}},
                          1,
                          {}});
}

// The advances the calculation counted, each still free, take the notice.
void ligaAdiantamentos(db::Connection& conn, const Nota& nota, int codigo)
{
    // The amounts of these advances are already in the notice's figures, so each must still be
    // free: one consumed by another notice matches no row and fails the unit.
    for (int adt : nota.adiantamentos)
        GravaMarca(conn, {u"S_Adianta"_s, u"Adt_CodCobra = :ppCobra"_s,
                          u"Adt_Codigo = :ppAdt\nand Adt_CodServico = :pp1\n"
                          u"and (Adt_CodCobra is NULL or Adt_CodCobra = 0)"_s,
                          {{u"ppCobra"_s, codigo}, {u"ppAdt"_s, adt}, {u"pp1"_s, nota.codServico}}, 1, {}});
}

// A Nota Fiscal of the notice :ppAviso that is not cancelled.
QString notaFiscalViva()
{
    // Text only: whoever embeds it must bind :ppAviso to the notice's key.
    return u"EXISTS (SELECT 1 from NFGeral\nwhere NF_CodServico = :ppAviso\n"
           u"and (NF_Cancelada IS NULL or NF_Cancelada = ''))"_s;
}

// Of the notice row the statement reads: a slot it bills received on the
// process's charges row, or one of its lines taken by a receipt.
QString avisoRecebido()
{
    // The Cob_ columns are left unqualified on purpose of the nesting: inside the subquery they
    // refer to the S_Cobranca row of the outer statement, so this text works both in a SELECT and
    // in an UPDATE of that table. The caller binds :ppAviso and :ppVazia.
    QStringList recebidos;
    for (int n = 1; n <= slot::Count; ++n)
        recebidos << u"(COALESCE("_s + col(n, "Orig") + u", 0) <> 0 and "_s
                + db::dateSetSql(slot::coluna(u"Adc"_s, n, u"RecDt"_s), u"ppVazia"_s) + u")"_s;
    return u"(EXISTS (SELECT 1 from S_Adicional\nwhere Adc_CodServ = Cob_CodServico\nand ("_s
        + recebidos.join(u"\n or "_s)
        + u"))\nor EXISTS (SELECT 1 from S_AdicionalNew\nwhere Adn_CodCobra = :ppAviso\nand Adn_CodRecibo > 0))"_s;
}

// Written by CancelaAviso and compared by LeEstadoAviso; a changed spelling would make notices
// already cancelled look live.
const QString kCancelado = u"CANCELADO"_s;

} // namespace

QString PegaMoedaLocal(db::Connection& conn, int* codigo)
{
    *codigo = moeda::marcadas(conn).local;
    // The code is stored in the caller's variable even when the check fails, so the returned text,
    // not the variable, tells whether to go on.
    if (*codigo > 0)
        return {};
    return Tr(u"Necessário"_s) + u" "_s + Tr(u"Moeda"_s) + u" "_s + Tr(u"Nacional"_s) + u" - "_s
        + session().constantes().EdLocPais;
}

QString PegaMoedaDolar(db::Connection& conn, int* codigo)
{
    *codigo = moeda::marcadas(conn).dolar;
    if (*codigo >= 1)
        return {};
    return Tr(u"Necessário"_s) + u" "_s + Tr(u"Moeda"_s) + u" US$"_s;
}

QStringList ConfereMoedaOriginal(db::Connection& conn, const QList<int>& moedasSlots, const QList<int>& moedasLinhas)
{
    QStringList avisos;
    int moeda = 0;
    bool primeira = true;
    // Slots come before lines, so the first ticked slot sets the reference currency, or the first
    // line if no slot is ticked. Each later entry that differs adds its own message: codes 2, 2,
    // 3, 3 give two.
    for (int m : moedasSlots + moedasLinhas) {
        if (primeira) {
            moeda = m;
            primeira = false;
        } else if (m != moeda) {
            avisos << Tr(u"Moeda"_s) + u" "_s + Tr(u"Diferente"_s);
        }
    }
    db::Query q(&conn);
    q.cachedUpdates = false;
    q.SQL = {u"SELECT Mo_Codigo, Mo_Dolar, Mo_Euro, Mo_Local from A_Moeda"_s, u"where Mo_Codigo = :ppCod"_s};
    // Only the reference currency is looked up, as any other has already been reported. With both
    // lists empty the code stays 0.
    q.paramByName(u"ppCod"_s).setAsInteger(moeda);
    q.open();
    const bool aceita = !q.isEmpty()
        && (q.fieldByName(u"Mo_Dolar"_s).asBoolean() || q.fieldByName(u"Mo_Euro"_s).asBoolean()
            || q.fieldByName(u"Mo_Local"_s).asBoolean());
    q.close();
    if (!aceita)
        avisos << Tr(u"Necessário"_s) + u" "_s + Tr(u"Moeda"_s) + u" USD/EUR/"_s + session().constantes().EdLocSigla;
    return avisos;
}

Slots LeSlots(db::Connection& conn, int codAdicional, const std::array<bool, slot::Count + 1>& marcados)
{
    Slots s{};
    db::Query q(&conn);
    q.cachedUpdates = false;
    q.SQL = {u"SELECT * from S_Adicional"_s, u"where Adc_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codAdicional);
    q.open();
    // Slots are numbered from 1, and the arrays have one element more than slot::Count so that n
    // can index them directly; element 0 keeps its empty value.
    slot::paraCada([&](int n) {
        auto f = [&](const char* campo) { return q.fieldByName(slot::coluna(u"Adc"_s, n, QLatin1String(campo))); };
        s[size_t(n)] = {marcados[size_t(n)], f("Nome").asString(), f("VlrOri").asFloat(),
                        f("Md").asInteger(), f("Taxa").asFloat(),  f("CodClasse").asInteger()};
    });
    q.close();
    return s;
}

double AliquotaClasse(db::Connection& conn, int classe)
{
    // A class without a row gives an empty variant, which converts to 0.
    return conn.scalar(u"SELECT To_Imp1 from TxOutClasse\nwhere To_Codigo = :pp1"_s, {{u"pp1"_s, classe}}).toDouble();
}

QString CidadeCliente(db::Connection& conn, int cliente)
{
    return conn.scalar(u"SELECT Cl_Cidade from Cliente\nwhere Cl_Codigo = :pp1"_s, {{u"pp1"_s, cliente}}).toString();
}

Saldo SaldoAdiantamento(db::Connection& conn, int codServico)
{
    Saldo s;
    db::Query q(&conn);
    q.cachedUpdates = false;
    q.SQL = {u"SELECT Adt_Codigo, Adt_ValorReais"_s, u"from S_Adianta"_s, u"where Adt_CodServico = :pp1"_s,
             u"and (Adt_CodCobra is NULL or Adt_CodCobra = 0)"_s, u"ORDER BY Adt_Codigo"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codServico);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const Escolha::Adiantamento a{q.fieldByName(u"Adt_Codigo"_s).asInteger(),
                                      q.fieldByName(u"Adt_ValorReais"_s).asFloat()};
        // Keys and sum come from the same pass, so the total is exactly that of the advances
        // listed, which ligaAdiantamentos must later find still free.
        s.adiantamentos.push_back(a);
        s.total += a.valor;
    }
    q.close();
    return s;
}

Gravacao GravaCobranca(db::Connection& conn, const Nota& nota)
{
    Gravacao g;
    try {
        db::Transaction unidade(conn);
        // Held to the end of the unit: a second workstation storing a notice
        // of this process waits here, then counts and checks what this one
        // stored.
        TravaProcesso(conn, nota.codServico);
        confereSlots(conn, nota);
        // Cancelled notices are counted too, as cancelling keeps the row. With two notices stored
        // for reference "A", the next number is "A - 3". The count is reliable only while the
        // process row is held.
        const int conta = conn.scalar(u"SELECT COUNT(0)vCont from S_Cobranca\nwhere Cob_CodServico = :pp1"_s,
                                      {{u"pp1"_s, nota.codServico}})
                              .toInt();
        const QString numero = nota.referencia + u" - "_s + QString::number(conta + 1);
        const int codigo = insereNota(conn, nota, numero);
        marcaLinhas(conn, nota, codigo, numero);
        ligaAdiantamentos(conn, nota, codigo);
        // Any exception before this leaves the block without a commit, so the notice row and the
        // marks disappear together. The result is filled in only afterwards, so a failed call
        // never returns a key or number.
        unidade.commit();
        g.ok = true;
        g.codigo = codigo;
        g.numero = numero;
    } catch (const Conflito&) {
        g.mensagem = mensagemRefazer();
    } catch (const db::DbError&) {
        g.mensagem = mensagemRefazer();
    }
    return g;
}

void LiberaAdiantamentos(db::Connection& conn, int codCobra)
{
    // Frees by writing 0, which the queries for free advances accept just like null. The count of
    // -1 sets no expected number, since a notice may have consumed no advance.
    GravaMarca(conn, {u"S_Adianta"_s, u"Adt_CodCobra = :ppCobra"_s, u"Adt_CodCobra = :pp1"_s,
                      {{u"ppCobra"_s, 0}, {u"pp1"_s, codCobra}}, -1, {}});
}

EstadoAviso LeEstadoAviso(db::Connection& conn, int codCobra)
{
    EstadoAviso e;
    db::Query q(&conn);
    q.cachedUpdates = false;
    q.SQL = {u"SELECT Cob_Status,"_s,
             u"CASE WHEN "_s + notaFiscalViva() + u" THEN 1 ELSE 0 END AS vNotaFiscal,"_s,
             u"CASE WHEN "_s + avisoRecebido() + u" THEN 1 ELSE 0 END AS vRecebido"_s,
             u"from S_Cobranca"_s, u"where Cob_Codigo = :ppAviso"_s};
    q.paramByName(u"ppAviso"_s).setAsInteger(codCobra);
    q.paramByName(u"ppVazia"_s).setValue(db::emptyDate());
    q.open();
    // For a key without a row the result keeps its defaults, all false, so callers must look at
    // existe before reading the other flags as an answer.
    if (!q.isEmpty()) {
        e.existe = true;
        e.cancelado = q.fieldByName(u"Cob_Status"_s).asString() == kCancelado;
        e.notaFiscal = q.fieldByName(u"vNotaFiscal"_s).asInteger() != 0;
        e.recebido = q.fieldByName(u"vRecebido"_s).asInteger() != 0;
    }
    q.close();
    return e;
}

bool TravaProcesso(db::Connection& conn, int codServico)
{
    // Setting the key to itself changes no data but makes the server lock the row until the
    // transaction ends; outside a transaction it would hold nothing. The affected row count tells
    // whether the process exists.
    return conn.exec(u"UPDATE S_Servico set Sv_Codigo = Sv_Codigo\nwhere Sv_Codigo = :pp1"_s, {{u"pp1"_s, codServico}})
        == 1;
}

void TravaAviso(db::Connection& conn, int codCobra)
{
    conn.exec(u"UPDATE S_Cobranca set Cob_Codigo = Cob_Codigo\nwhere Cob_Codigo = :pp1"_s, {{u"pp1"_s, codCobra}});
}

void CancelaAviso(db::Connection& conn, int codCobra)
{
    // Held first: the conditions below are then read after whatever a Nota
    // Fiscal or a cancellation of another workstation committed on it.
    TravaAviso(conn, codCobra);
    // This must precede the freeing below: avisoRecebido finds the received lines by their
    // Adn_CodCobra, which is about to be cleared. A null status needs its own test because a
    // comparison with null is not true in SQL. If no row qualifies, the expected count of 1 fails
    // before anything is freed.
    GravaMarca(conn, {u"S_Cobranca"_s, u"Cob_Status = :ppCancelado"_s,
                      u"Cob_Codigo = :ppAviso\nand (Cob_Status IS NULL or Cob_Status <> :ppCancelado)\nand NOT "_s
                          + notaFiscalViva() + u"\nand NOT "_s + avisoRecebido(),
                      {{u"ppCancelado"_s, kCancelado}, {u"ppAviso"_s, codCobra}, {u"ppVazia"_s, db::emptyDate()}},
                      1,
                      {}});
    LiberaAdiantamentos(conn, codCobra);
    GravaMarca(conn, {u"S_AdicionalNew"_s, u"Adn_CodCobra = NULL, Adn_NumCobra = NULL, Adn_PgTaxa = NULL"_s,
                      u"Adn_CodCobra = :pp1"_s, {{u"pp1"_s, codCobra}}, -1, {}});
}

} // namespace cobranca
