// Benchmark (not a test): reading a record's change history out of large
// history tables, through the history's own read path, on SQLite and on
// PostgreSQL.
//
//   bench_history [--rows N] [--runs R] [--pg "host=... port=... dbname=... user=..."] [--skip-sqlite]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one only
// SQLite runs. Defaults: 2,000,000 history rows, 7 timed runs after one
// warm-up (medians reported).
//
// The rows: the five history tables, each holding the history of many
// records (a few to a few hundred rows each, log-uniformly), keyed as the
// program keys them, stamped over five years and inserted in the order of
// their stamps, as the history grows. One row in twenty is a deleted client
// in ChangeInvoice under code 999: each delete writes three rows with one
// stamp, the keys taking turns U_T_Del_Cliente, U_A_Del_Cliente,
// U_Del_Cliente (so 33,334 / 33,333 / 33,333 of 100,000). The first master
// (code 1001) has 300 rows under U_Truck_Geral.
//
// For each reading: "first rows" opens the change query and reads 50 rows
// (history::abreSoLinhas), "count" is history::contaLinhas, "both" is the
// viewer's history::abreLinhas with the same 50 rows read. Then each
// statement's plan: EXPLAIN QUERY PLAN on SQLite, EXPLAIN (ANALYZE, BUFFERS)
// on PostgreSQL (after VACUUM ANALYZE, as autovacuum leaves a table that
// only grows).
#include "BenchSession.h"

#include "history/HistoryTables.h"
#include "history/HistoryView.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDeletado = 999;  // the code every client delete writes under
constexpr int kMestre = 1001;   // the master read in full
constexpr int kMestreLinhas = 300;
constexpr int kDias = 1826;     // 2021-01-01 to 2025-12-31

// splitmix64: the same rows on both engines.
struct Sorteio {
    quint64 s;
    explicit Sorteio(quint64 semente) : s(semente) {}
    quint64 proximo()
    {
        quint64 z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int ate(int n) { return int(proximo() % quint64(n)); } // 0 .. n-1
    double real() { return double(proximo() >> 11) / double(1ull << 53); }
};

// A key as the program writes it: its field labels, or none for a key whose
// row is the caller's own text.
struct Chave {
    QString nome;
    QStringList rotulos;
};

const std::vector<Chave>& chaves()
{
    static const std::vector<Chave> c{
        {u"U_Cidade"_s, {u"Nome"_s, u"Estado"_s, u"País"_s}},
        {u"U_Motorista"_s,
         {u"Nome"_s, u"Endereço"_s, u"Cidade"_s, u"Telefone"_s, u"Celular"_s, u"C.N.H."_s, u"Validade"_s}},
        {u"U_MotoristaAgenda"_s, {}},
        {u"U_Veiculo"_s, {u"Renavan"_s, u"Chassi"_s, u"Motorista"_s, u"Apólice"_s, u"Vencimento"_s}},
        {u"U_VeiculoAgenda"_s, {}},
        {u"U_Terminal"_s, {u"Nome"_s, u"Endereço"_s, u"Telefone"_s, u"Contato"_s, u"e-mail"_s}},
        {u"U_Mercadoria"_s, {u"NCM"_s, u"Descrição"_s}},
        {u"U_Embalagem"_s, {u"Código"_s, u"Descrição"_s}},
        {u"U_TipoVeiculo"_s, {u"Descrição"_s, u"Capacidade"_s}},
        {u"U_TxOutroClasse"_s, {u"Descrição"_s, u"Classe"_s}},
        {u"U_Cli_Edi"_s,
         {u"Fantasia"_s, u"Razão Social"_s, u"Endereço"_s, u"Cidade"_s, u"CNPJ"_s, u"Telefone"_s, u"e-mail"_s}},
        {u"U_CliFinanceiro"_s, {u"Banco"_s, u"Agência"_s, u"Conta"_s, u"Prazo"_s, u"Limite de Crédito"_s}},
        {u"U_CotaTruck"_s,
         {u"Compra Valor (1)"_s, u"Compra Valor (3)"_s, u"Venda Valor (1)"_s, u"Moeda"_s, u"Peso"_s,
          u"Tipo de Viagem"_s}},
        {u"U_Truck_Geral"_s,
         {u"Cliente"_s, u"Origem"_s, u"Destino"_s, u"Peso"_s, u"Volumes"_s, u"Frete"_s, u"Moeda"_s, u"Previsão"_s}},
        {u"U_Truck_House"_s, {u"Consignatário"_s, u"Mercadoria"_s, u"Peso"_s, u"Volumes"_s, u"Valor"_s}},
        {u"U_T_Del_Cliente"_s, {}},
        {u"U_A_Del_Cliente"_s, {}},
        {u"U_Del_Cliente"_s, {}},
    };
    return c;
}

int chave(const QString& nome)
{
    static const QHash<QString, int> porNome = [] {
        QHash<QString, int> h;
        for (size_t i = 0; i < chaves().size(); ++i)
            h.insert(chaves()[i].nome, int(i));
        return h;
    }();
    return porNome.value(nome, -1);
}

// The records of one kind in one table: their keys (with weights), how many
// days a record keeps changing, and its share of the table's records.
struct Familia {
    std::vector<std::pair<QString, int>> chaves;
    int vidaDias;
    int peso;
};

struct Tabela {
    QString nome;
    double parte; // of the rows that are not deletes
    std::vector<Familia> familias;
};

const std::vector<Tabela>& tabelas()
{
    static const std::vector<Tabela> t{
        {u"ChangeArquivo"_s, 0.15,
         {{{{u"U_Cidade"_s, 1}}, 1500, 15},
          {{{u"U_Motorista"_s, 3}, {u"U_MotoristaAgenda"_s, 1}}, 1500, 25},
          {{{u"U_Veiculo"_s, 3}, {u"U_VeiculoAgenda"_s, 1}}, 1500, 25},
          {{{u"U_Terminal"_s, 1}}, 1500, 8},
          {{{u"U_Mercadoria"_s, 1}}, 1500, 12},
          {{{u"U_Embalagem"_s, 1}}, 1500, 6},
          {{{u"U_TipoVeiculo"_s, 1}}, 1500, 4},
          {{{u"U_TxOutroClasse"_s, 1}}, 1500, 5}}},
        {u"ChangeCliente"_s, 0.20, {{{{u"U_Cli_Edi"_s, 3}, {u"U_CliFinanceiro"_s, 2}}, kDias, 1}}},
        {u"ChangeInvoice"_s, 0.15, {{{{u"U_CotaTruck"_s, 1}}, 60, 1}}},
        {u"S_ChangeMaster"_s, 0.30, {{{{u"U_Truck_Geral"_s, 1}}, 120, 1}}},
        {u"S_ChangeHouse"_s, 0.20, {{{{u"U_Truck_House"_s, 1}}, 120, 1}}},
    };
    return t;
}

struct Linha {
    qint64 quando; // seconds since 2021-01-01 00:00
    int pai;
    int chave;
    quint32 semente; // of the memo and the user
};

const QStringList& usuarios()
{
    static const QStringList u{u"ANA"_s,     u"BRUNO"_s,  u"CARLA"_s,   u"DIEGO"_s,  u"EDUARDO"_s, u"FERNANDA"_s,
                               u"GABRIEL"_s, u"HELENA"_s, u"IGOR"_s,    u"JULIANA"_s, u"LUCAS"_s,  u"MARIANA"_s,
                               u"NATALIA"_s, u"OTAVIO"_s, u"PAULA"_s,   u"RAFAEL"_s, u"SILVIA"_s,  u"TIAGO"_s,
                               u"VANESSA"_s, u"WAGNER"_s};
    return u;
}

QString valor(Sorteio& r)
{
    static const QStringList palavras{u"SANTOS"_s, u"CAMPINAS"_s, u"RODOVIARIO"_s, u"EXPRESSO"_s, u"CARGAS"_s,
                                      u"PAULISTA"_s, u"BUENOS AIRES"_s, u"MERCOSUL"_s, u"LOGISTICA"_s, u"ATLANTICO"_s};
    switch (r.ate(3)) {
    case 0:
        return palavras[r.ate(palavras.size())] + u" "_s + palavras[r.ate(palavras.size())];
    case 1:
        return QString::number(r.ate(100000)) + u","_s + QString::number(10 + r.ate(90));
    default:
        return QString::number(1 + r.ate(28)) + u"/"_s + QString::number(1 + r.ate(12)) + u"/20"_s
            + QString::number(21 + r.ate(5));
    }
}

// What the engine writes: a line per changed field, the no-change line, or
// the caller's text.
QString memo(const Linha& l)
{
    Sorteio r(l.semente);
    const Chave& k = chaves()[size_t(l.chave)];
    if (k.nome.contains(u"_Del_"_s))
        return u"Cliente: Registro Deletado (TRUCK)\nCliente: Código Interno: "_s + QString::number(1 + r.ate(60000))
            + u"\nCliente: CLIENTE "_s + QString::number(r.ate(1000000));
    if (k.rotulos.isEmpty())
        return u"Agendado para "_s + valor(r) + u": "_s + valor(r);
    if (r.ate(10) == 0)
        return u"*** Salvar Sem Alteração"_s;
    QStringList linhas;
    for (int n = 1 + r.ate(4); n > 0; --n)
        linhas << u"["_s + k.rotulos[r.ate(k.rotulos.size())] + u"] OLD: "_s + valor(r) + u"   NEW: "_s + valor(r);
    return linhas.join(u'\n');
}

// One of `itens`, each as likely as its weight.
template <class T, class Peso>
const T& escolhe(Sorteio& r, const std::vector<T>& itens, Peso peso)
{
    int total = 0;
    for (const T& i : itens)
        total += peso(i);
    int p = r.ate(total);
    size_t i = 0;
    while (p >= peso(itens[i]))
        p -= peso(itens[i++]);
    return itens[i];
}

// The rows of every table, each table's in the order of its stamps.
std::vector<std::vector<Linha>> geraLinhas(int total)
{
    const int deletados = total / 20;
    const int resto = total - deletados;
    std::vector<std::vector<Linha>> porTabela(tabelas().size());
    Sorteio r(20);
    // A moment of a working day (07:00 to 20:00).
    auto instante = [&](int dia) { return qint64(dia) * 86400 + 7 * 3600 + r.ate(13 * 3600); };
    int semDeletados = 0;
    for (const Tabela& tab : tabelas())
        semDeletados += int(resto * tab.parte);

    for (size_t t = 0; t < tabelas().size(); ++t) {
        const Tabela& tab = tabelas()[t];
        std::vector<Linha>& linhas = porTabela[t];
        // The last table takes what the rounding of the others left.
        const int cota = int(resto * tab.parte) + (t + 1 == tabelas().size() ? resto - semDeletados : 0);
        std::map<const Familia*, int> proximoCodigo;
        while (int(linhas.size()) < cota) {
            const Familia& f = escolhe(r, tab.familias, [](const Familia& x) { return x.peso; });
            const int pai = proximoCodigo.try_emplace(&f, 1001).first->second++;
            const bool mestre = tab.nome == u"S_ChangeMaster"_s && pai == kMestre;
            // A few to a few hundred rows, log-uniformly (3 to 300).
            int n = mestre ? kMestreLinhas : int(3.0 * std::exp(r.real() * std::log(100.0)));
            n = std::min(n, cota - int(linhas.size()));
            const int inicio = r.ate(kDias);
            const int fim = std::min(kDias - 1, inicio + f.vidaDias);
            for (int i = 0; i < n; ++i) {
                const QString& k = escolhe(r, f.chaves, [](const auto& x) { return x.second; }).first;
                linhas.push_back({instante(inicio + r.ate(fim - inicio + 1)), pai, chave(k), quint32(r.proximo())});
            }
        }
        if (tab.nome == u"ChangeInvoice"_s) {
            const int ordem[3] = {chave(u"U_T_Del_Cliente"_s), chave(u"U_A_Del_Cliente"_s), chave(u"U_Del_Cliente"_s)};
            qint64 quando = 0;
            for (int i = 0; i < deletados; ++i) {
                if (i % 3 == 0)
                    quando = instante(r.ate(kDias));
                linhas.push_back({quando, kDeletado, ordem[i % 3], quint32(r.proximo())});
            }
        }
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const Linha& a, const Linha& b) { return a.quando < b.quando; });
    }
    return porTabela;
}

[[noreturn]] void falha(const QSqlQuery& q, const char* onde)
{
    throw std::runtime_error(std::string(onde) + ": " + q.lastError().text().toStdString());
}

// Prepared INSERTs of many rows each, in one transaction.
void semeia(db::Connection& c, const std::vector<std::vector<Linha>>& porTabela)
{
    QSqlDatabase banco = c.database();
    const int porComando = c.engine() == db::Engine::PostgreSQL ? 500 : 100;
    const QDate base(2021, 1, 1);
    if (!banco.transaction())
        throw std::runtime_error("BEGIN failed");
    for (size_t t = 0; t < porTabela.size(); ++t) {
        const std::vector<Linha>& linhas = porTabela[t];
        QSqlQuery q(banco);
        int preparadas = 0;
        for (size_t i = 0; i < linhas.size(); i += size_t(porComando)) {
            const int n = int(std::min(linhas.size() - i, size_t(porComando)));
            if (n != preparadas) {
                QStringList tuplas;
                for (int k = 0; k < n; ++k)
                    tuplas << u"(?, ?, ?, ?, ?, ?)"_s;
                if (!q.prepare(u"INSERT INTO %1 (Cha_CodPai, Cha_Unit, Cha_Memo, Cha_Usuario, Cha_UsuData, "
                               "Cha_UsuHora) VALUES "_s.arg(tabelas()[t].nome)
                               + tuplas.join(u", "_s)))
                    falha(q, "prepare");
                preparadas = n;
            }
            for (int k = 0; k < n; ++k) {
                const Linha& l = linhas[i + size_t(k)];
                const QDateTime quando(base.addDays(l.quando / 86400), QTime(0, 0).addSecs(int(l.quando % 86400)));
                const int b = k * 6;
                q.bindValue(b, l.pai);
                q.bindValue(b + 1, chaves()[size_t(l.chave)].nome);
                q.bindValue(b + 2, memo(l));
                q.bindValue(b + 3, usuarios()[int(l.semente % quint32(usuarios().size()))]);
                q.bindValue(b + 4, db::isoDate(quando.date()));
                q.bindValue(b + 5, db::isoDateTime(quando));
            }
            if (!q.exec())
                falha(q, "insert");
        }
    }
    if (!banco.commit())
        throw std::runtime_error("COMMIT failed");
}

// What a long-lived database looks like between two sessions: SQLite's
// write-ahead log checkpointed; PostgreSQL's tables vacuumed and analysed.
void assenta(db::Connection& c)
{
    QSqlQuery q(c.database());
    if (c.engine() == db::Engine::SQLite) {
        if (!q.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s))
            falha(q, "checkpoint");
        return;
    }
    for (const QString& t : history::tabelas())
        if (!q.exec(u"VACUUM ANALYZE "_s + t))
            falha(q, "vacuum");
}

struct Leitura {
    const char* nome;
    history::Consulta consulta;
};

std::vector<Leitura> leituras()
{
    return {
        {"Cliente", {u"ChangeInvoice"_s, kDeletado, u"U_T_Del_Cliente"_s, true, false}},
        {"TODOS", {u"ChangeInvoice"_s, kDeletado, u"U_T_Del_%"_s, true, true}},
        {"master", {u"S_ChangeMaster"_s, kMestre, u"U_Truck_Geral"_s, false, false}},
    };
}

// Reads up to 50 rows of the open change query, touching every column.
int le50(db::Query& q)
{
    int n = 0;
    for (; n < 50 && !q.eof(); q.next(), ++n)
        for (int f = 0; f < q.fieldCount(); ++f)
            (void)q.field(f).value();
    return n;
}

double cronometra(const std::function<void()>& trabalho)
{
    QElapsedTimer t;
    t.start();
    trabalho();
    return bench::ms(t.nsecsElapsed());
}

QString comLiterais(QString sql, const history::Consulta& c)
{
    QString unit = c.unit;
    unit.replace(u"'"_s, u"''"_s);
    return sql.replace(u":ppCo"_s, QString::number(c.codPai)).replace(u":ppUn"_s, u"'"_s + unit + u"'"_s);
}

// On PostgreSQL `cursor` adds the plan of the statement as the change query
// runs it: through a cursor, which is planned for its first rows and never
// runs in parallel.
void mostraPlano(db::Connection& c, const QString& sql, const history::Consulta& consulta, bool cursor)
{
    QSqlQuery q(c.database());
    std::printf("    %s\n", qPrintable(sql));
    if (c.engine() == db::Engine::SQLite) {
        // With the values bound, as the change query runs it.
        if (!q.prepare(u"EXPLAIN QUERY PLAN "_s + sql))
            falha(q, "explain");
        q.bindValue(u":ppCo"_s, consulta.codPai);
        q.bindValue(u":ppUn"_s, consulta.unit);
        if (!q.exec())
            falha(q, "explain");
        QHash<int, int> fundo;
        while (q.next()) {
            const int nivel = fundo.value(q.value(1).toInt(), 0) + 1;
            fundo.insert(q.value(0).toInt(), nivel);
            std::printf("    %*s%s\n", 2 * nivel, "", qPrintable(q.value(3).toString()));
        }
        return;
    }
    auto explica = [&](const QString& comando) {
        if (!q.exec(u"EXPLAIN (ANALYZE, BUFFERS) "_s + comando + comLiterais(sql, consulta)))
            falha(q, "explain");
        while (q.next())
            std::printf("      %s\n", qPrintable(q.value(0).toString()));
    };
    explica(QString());
    if (cursor) {
        std::printf("    as the change query's cursor runs it:\n");
        explica(u"DECLARE plano NO SCROLL CURSOR FOR "_s);
    }
}

void executa(const QString& pg, int total, int runs)
{
    bench::ScreenSession bs(pg, {});
    Session& session = bs.session();
    db::Connection& c = session.connection();

    std::vector<std::vector<Linha>> porTabela;
    const double geracao = cronometra([&] { porTabela = geraLinhas(total); });
    const double semeou = cronometra([&] { semeia(c, porTabela); });
    const double assentou = cronometra([&] { assenta(c); });
    std::printf("\n== %s: %d history rows seeded in %.0f ms (rows made in %.0f ms beforehand; %s %.0f ms after)\n",
                bs.engine(), total, semeou, geracao,
                c.engine() == db::Engine::SQLite ? "WAL checkpoint" : "VACUUM ANALYZE", assentou);
    for (size_t t = 0; t < porTabela.size(); ++t)
        std::printf("   %-15s %8zu rows\n", qPrintable(tabelas()[t].nome), porTabela[t].size());
    porTabela.clear();

    std::printf("   runs: %d after one warm-up (medians, ms)\n", runs);
    std::printf("   %-8s %6s %8s %12s %10s %14s\n", "reading", "rows", "count", "first rows", "count", "both (viewer)");
    TDM_Cad1& cad1 = session.cad1();
    for (const Leitura& l : leituras()) {
        std::vector<double> primeiras, contagens, ambas;
        int lidas = 0, qte = 0;
        for (int run = 0; run <= runs; ++run) {
            const double a = cronometra([&] {
                history::abreSoLinhas(l.consulta);
                lidas = le50(cad1.qyChange);
            });
            cad1.qyChange.close();
            const double b = cronometra([&] { qte = history::contaLinhas(l.consulta); });
            const double d = cronometra([&] {
                (void)history::abreLinhas(l.consulta);
                (void)le50(cad1.qyChange);
            });
            cad1.qyChange.close();
            if (run == 0)
                continue; // warm-up
            primeiras.push_back(a);
            contagens.push_back(b);
            ambas.push_back(d);
        }
        std::printf("   %-8s %6d %8d %12.2f %10.2f %14.2f\n", l.nome, lidas, qte, bench::median(primeiras),
                    bench::median(contagens), bench::median(ambas));
    }

    std::printf("   plans:\n");
    for (const Leitura& l : leituras()) {
        std::printf("  %s\n", l.nome);
        mostraPlano(c, history::sqlLinhas(l.consulta), l.consulta, true);
        mostraPlano(c, history::sqlContagem(l.consulta), l.consulta, false);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bench::Options o(args);
    const int total = args.contains(u"--rows"_s) ? o.rows : 2000000;
    const int runs = args.contains(u"--runs"_s) ? o.runs : 7;
    try {
        if (!args.contains(u"--skip-sqlite"_s))
            executa(QString(), total, runs);
        if (!o.pg.isEmpty())
            executa(o.pg, total, runs);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
