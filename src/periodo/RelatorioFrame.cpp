#include "periodo/RelatorioFrame.h"
#include "periodo/LotesPassagem.h"

#include "periodo/RodapePeriodo.h"
#include "calendar/U_Periodo.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/ListCursor.h"
#include "platform/db/Lookup.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/text/Rounding.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollPage.h"
#include "periodo/PlanilhaPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;
using ui::named;

namespace relatorio {

namespace {

constexpr int kCentroRelatorio = 3;

// Closes the report's query when the filter goes, whatever it held.
db::Query* ConsultaDe(const Descricao& d)
{
    return d.consulta ? &d.consulta() : nullptr;
}

// Writes one cell of the export by its convention.
void EscreveCelula(excel::Range c, const CelulaExcel& def, const LinhaExcel& linha)
{
    // The pass's masks, made once for all its rows.
    const PassagemExcel* passagem = linha.passagem();
    const auto inteiro = [passagem] { return passagem ? passagem->mascaraInteiro() : MascaraExcelInteiro(); };
    if (def.escreve) {
        def.escreve(c, linha);
        return;
    }
    if (def.alinha)
        c.setHorizontalAlignment(def.alinha);
    switch (def.tipo) {
    case Celula::Texto:
        c.setNumberFormat(u"@"_s);
        c.setValue(def.calcula ? def.calcula(linha) : linha.texto(def.campo));
        break;
    case Celula::Simples:
        c.setValue(def.calcula ? def.calcula(linha) : linha.texto(def.campo));
        break;
    case Celula::InteiroTexto: {
        c.setNumberFormat(inteiro());
        const QString t = def.calcula ? def.calcula(linha) : linha.texto(def.campo);
        if (!t.isEmpty() && t != u"0"_s)
            c.setValue(t);
        break;
    }
    case Celula::Data: {
        c.setNumberFormat(MascaraExcelData());
        c.setHorizontalAlignment(kCentroRelatorio);
        const QVariant v = linha.valor(def.campo);
        if (DataPreenchida(v))
            c.setValue(DataDoValor(v));
        break;
    }
    case Celula::Hora: {
        c.setNumberFormat(u"@"_s);
        c.setHorizontalAlignment(kCentroRelatorio);
        const QTime t = HoraDoValor(linha.valor(def.campo));
        if (t.isValid() && t > QTime(0, 0))
            c.setValue(t.toString(u"HH:mm"_s));
        break;
    }
    case Celula::InteiroSempre:
        c.setNumberFormat(inteiro());
        c.setValue(linha.valor(def.campo).toDouble());
        break;
    case Celula::Inteiro:
    case Celula::TresCasas: {
        const double v = linha.valor(def.campo).toDouble();
        if (v == 0)
            break;
        if (def.tipo == Celula::Inteiro)
            c.setNumberFormat(inteiro());
        else
            c.setNumberFormat(passagem ? passagem->mascaraTresCasas() : MascaraExcelTresCasas());
        c.setValue(v);
        break;
    }
    case Celula::Valor: {
        const double v = linha.valor(def.campo).toDouble();
        if (!text::sameCents(v, 0.0))
            c.setNumberFormat(passagem ? passagem->mascaraDuasCasas() : MascaraExcelDuasCasas()).setValue(v);
        break;
    }
    }
}

// The fields of the complements the export reads for `campos`.
QSet<QString> CamposComplementares(const Descricao& d, const QSet<QString>& campos)
{
    QSet<QString> r;
    for (const Complemento& c : d.complementos)
        if (std::any_of(c.campos.begin(), c.campos.end(), [&](const QString& f) { return campos.contains(f); }))
            for (const QString& f : c.campos)
                r.insert(f);
    return r;
}

// The columns of `lista` the export's pass reads: the row's key, the list's
// columns the complements read are keyed by, and each of `campos` the list
// has. A field neither in the list nor among the complements' is a cell
// naming what no statement gives.
QStringList ColunasDaPassagem(const Descricao& d, const db::Query& lista, const QSet<QString>& campos,
                              const QSet<QString>& complementares)
{
    QStringList nomes(campos.begin(), campos.end());
    nomes.sort();
    QStringList colunas;
    if (!d.chaveLinha.isEmpty())
        colunas << d.chaveLinha;
    for (const Complemento& c : d.complementos)
        if (!c.chaveLista.isEmpty() && !colunas.contains(c.chaveLista, Qt::CaseInsensitive)
            && std::any_of(c.campos.begin(), c.campos.end(), [&](const QString& f) { return campos.contains(f); }))
            colunas << c.chaveLista;
    for (const QString& c : nomes) {
        if (lista.hasField(c)) {
            if (!colunas.contains(c, Qt::CaseInsensitive))
                colunas << c;
        } else if (!complementares.contains(c)) {
            throw std::logic_error(
                QStringLiteral("%1: no statement of the export gives %2").arg(lista.objectName(), c).toStdString());
        }
    }
    return colunas;
}

QString TituloColuna(const ColunaExcel& c, const QString& titulo, const QCheckBox* caixa)
{
    if (titulo.isEmpty())
        return caixa ? caixa->text() : Tr(c.legenda);
    const qsizetype fixo = titulo.indexOf(QLatin1Char('|'));
    return fixo < 0 ? Tr(titulo) : Tr(titulo.left(fixo)) + titulo.mid(fixo + 1);
}

} // namespace

QStringList LinhasPeriodo(const QString& coluna)
{
    return {u"and "_s + coluna + u" >= :DataI"_s, u"and "_s + coluna + u" <= :DataF"_s};
}

Opcao OpcaoCodigo(const QString& texto, Cadastro cadastro, const QString& coluna, const QString& parametro)
{
    return {texto, cadastro, {u"and "_s + coluna + u" = :"_s + parametro}, {}};
}

QTime HoraDoValor(const QVariant& v)
{
    if (v.userType() == QMetaType::QTime)
        return v.toTime();
    if (v.userType() == QMetaType::QDateTime)
        return v.toDateTime().time();
    if (v.userType() == QMetaType::QString)
        return QTime::fromString(v.toString().right(8), u"HH:mm:ss"_s);
    return {};
}

QDate DataDoValor(const QVariant& v)
{
    return v.userType() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

bool DataPreenchida(const QVariant& v)
{
    return db::dateSet(DataDoValor(v));
}

QString DataCurta(const LinhaExcel& l, const QString& campo)
{
    return db::dateSetText(DataDoValor(l.valor(campo)));
}

PassagemExcel::PassagemExcel()
    : inteiro_(MascaraExcelInteiro()), duasCasas_(MascaraExcelDuasCasas()), tresCasas_(MascaraExcelTresCasas())
{
}

const PassagemExcel::Indice* PassagemExcel::achado(const QString& campo) const
{
    // The same storage and length is the same text: the kept copy keeps
    // that storage from being freed and reused, and shared text never changes.
    for (const Indice& i : indices_)
        if (i.nome.constData() == campo.constData() && i.nome.size() == campo.size())
            return &i;
    return nullptr;
}

void PassagemExcel::guarda(const QString& campo, int indice)
{
    // A name made afresh for each row is never met again: past the cells'
    // few names, none is kept.
    constexpr size_t kIndicesGuardados = 64;
    if (indices_.size() < kIndicesGuardados)
        indices_.push_back({campo, indice});
}

int LinhaExcel::indice(const QString& campo) const
{
    if (passagem_)
        if (const PassagemExcel::Indice* i = passagem_->achado(campo))
            return i->indice;
    const int i = q_.fieldIndex(campo);
    // A cell that names no field (a blank or a separator) reads nothing.
    if (i < 0 && complementares_ && !campo.isEmpty() && !complementares_->contains(campo))
        throw std::logic_error(
            QStringLiteral("%1: the export reads %2, which no ticked cell names").arg(q_.objectName(), campo).toStdString());
    if (passagem_)
        passagem_->guarda(campo, i);
    return i;
}

QVariant LinhaExcel::valor(const QString& campo) const
{
    if (comp_) {
        const auto i = comp_->constFind(campo);
        if (i != comp_->constEnd())
            return *i;
    }
    const int i = indice(campo);
    if (i < 0)
        return {};
    const db::Field f = q_.field(i);
    return f.isNull() ? QVariant() : f.value();
}

QString LinhaExcel::texto(const QString& campo) const
{
    if (comp_) {
        const auto i = comp_->constFind(campo);
        if (i != comp_->constEnd())
            return i->toString();
    }
    const int i = indice(campo);
    return i < 0 ? QString() : q_.field(i).asString();
}

namespace {

// The joined rows SQLite's first page walks at most, in the column's order.
constexpr int kLinhasPercorridas = 3000;

// The columns a statement's first line selects (not DISTINCT ones).
const QRegularExpression& ColunasSelecionadas()
{
    static const QRegularExpression colunas(u"^\\s*select\\s+(?!distinct\\b)(.+?)\\s+from\\b"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    return colunas;
}

// The condition, asked once, that the list's conditions give a row at all:
// a first page that walks an order's index stops at once for a period
// without any, where it would read the whole walk to find none. It selects
// the list's own columns: SQLite then plans it as it plans the list, through
// the period's own index, where for a constant it chose an index that covers
// the kind alone and read every row of the kind to find none.
QString AlgumaLinha(const QStringList& condicoes)
{
    return u"EXISTS ("_s + condicoes.join(u'\n') + u")"_s;
}

// Where a statement's conditions begin.
const QRegularExpression& Onde()
{
    static const QRegularExpression onde(u"^\\s*where\\b"_s, QRegularExpression::CaseInsensitiveOption);
    return onde;
}

// The columns of a statement that selects every column of plain tables, as
// its tables name them ("S_Servico.*, S_TruckMaster.*"), in the order SELECT
// * gives them: a statement that joins a table of its own beside them reads
// the same columns. Empty for any other statement (columns listed, a table
// read through a sub-select or under another name).
QString ColunasDaBase(const QStringList& condicoes)
{
    const QRegularExpressionMatch m = ColunasSelecionadas().match(condicoes.value(0));
    if (!m.hasMatch() || m.captured(1).trimmed() != u"*"_s)
        return {};
    static const QRegularExpression nomeada(u"\\b(from|join)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tabela(u"\\b(?:from|join)\\s+(\\w+)(?=\\s*$|\\s+on\\b)"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList tabelas;
    for (const QString& linha : condicoes) {
        if (Onde().match(linha).hasMatch())
            break;
        if (linha.contains(u'('))
            return {};
        // Every table the line names is a plain one.
        qsizetype nomes = 0;
        for (auto i = nomeada.globalMatch(linha); i.hasNext(); i.next())
            ++nomes;
        for (auto i = tabela.globalMatch(linha); i.hasNext(); --nomes)
            tabelas << i.next().captured(1) + u".*"_s;
        if (nomes != 0)
            return {};
    }
    return tabelas.join(u", "_s);
}

// The terms of `linha` ("Order by ...") as written, split at the commas
// outside parentheses; empty when it is not an order. `inicio`, where given,
// is where the first term begins.
QStringList TermosDaOrdem(const QString& linha, qsizetype* inicio = nullptr)
{
    static const QRegularExpression ordem(u"^\\s*order\\s+by\\s+"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = ordem.match(linha);
    if (!m.hasMatch())
        return {};
    if (inicio)
        *inicio = m.capturedEnd();
    QStringList termos;
    int nivel = 0;
    qsizetype de = m.capturedEnd();
    for (qsizetype i = de; i <= linha.size(); ++i) {
        const QChar c = i < linha.size() ? linha.at(i) : QChar(u',');
        if (c == u'(')
            ++nivel;
        else if (c == u')')
            --nivel;
        else if (c == u',' && nivel == 0) {
            termos << linha.mid(de, i - de).trimmed();
            de = i + 1;
        }
    }
    return termos;
}

QString OrdemSQLite(const QString& linha, const QStringList& condicoes, bool foraDosIndices);

// The base's own table in a statement's first line ("SELECT * from S_Servico").
const QRegularExpression& BaseDe()
{
    static const QRegularExpression base(u"\\bfrom\\s+(\\w+)\\s*$"_s, QRegularExpression::CaseInsensitiveOption);
    return base;
}

// The rows of an order by a joined table's column whose key names a joined
// row that is not there (a key above zero, no such row): the list sorts
// them last, after every joined row, where they would otherwise come first
// with the rows of no key, as no value. Proving that a period holds none
// would read every row of the table, and they are rare; last, the first
// page walks the column's index and the last page meets them. Empty where
// the order names no such column.
QString Soltas(const Ordem& ordem)
{
    if (ordem.colunaJuncao.isEmpty() || ordem.semJuncao.isEmpty())
        return {};
    return u"COALESCE("_s + ordem.colunaJuncao + u", 0) > 0 AND ("_s + ordem.semJuncao + u")"_s;
}

// `linha` ("Order by ...") with the rows of `soltas` after all the others.
QString SoltasPorUltimo(const QString& linha, const QString& soltas)
{
    qsizetype inicio = 0;
    if (soltas.isEmpty() || TermosDaOrdem(linha, &inicio).isEmpty())
        return linha;
    return linha.left(inicio) + u"("_s + soltas + u"), "_s + linha.mid(inicio);
}

// The keys (`chaveLinha`) of the base's rows whose column `colunaJuncao`
// names no row of the order's table, read from the column's index and the
// table's key alone: every row, not only the period's, as the period would
// be read row by row to find them (they are few; the list's conditions then
// keep the period's). Without `soltas`, the rows of no key (none, zero):
// the column's index read for them alone. With it, those whose key names a
// row that is not there, found only by looking for the row, as NOT EXISTS,
// which PostgreSQL joins whole (a NOT IN of a table larger than its working
// memory would be searched through for each row). Empty where the order
// names no such columns or the base is not a plain table.
QString ChavesSemJuncao(const QStringList& condicoes, const Ordem& ordem, const QString& chaveLinha, bool soltas)
{
    if (ordem.colunaJuncao.isEmpty() || ordem.chaveJuntada.isEmpty() || chaveLinha.isEmpty())
        return {};
    static const QRegularExpression juntada(u"^\\s*left\\s+outer\\s+join\\s+(\\w+)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch base = BaseDe().match(condicoes.value(0));
    const QRegularExpressionMatch tabela = juntada.match(ordem.juncao);
    if (!base.hasMatch() || !tabela.hasMatch())
        return {};
    const QString de = u"SELECT "_s + chaveLinha + u" from "_s + base.captured(1) + u" where "_s;
    if (!soltas)
        return de + ordem.colunaJuncao + u" IS NULL UNION ALL "_s + de + ordem.colunaJuncao + u" <= 0"_s;
    return de + ordem.colunaJuncao + u" > 0 and NOT EXISTS (SELECT 1 from "_s + tabela.captured(1) + u" where "_s
        + ordem.chaveJuntada + u" = "_s + ordem.colunaJuncao + u")"_s;
}

// The first page of a long period in the order of a joined table's column
// (see Ordem), from `condicoes`, the list's conditions with the period
// written for a walk: the rows without the joined row and without a key,
// which sort first, found through the base table's index of the join's key;
// then the rows of the inner join with `tabela` (the base's join, or the
// order's own at `juncao`), read in the joined table's index the order names
// (the column, then the table's key) and, within one joined row, by the
// row's key `chave`; on PostgreSQL, whose page is every row of a short
// list, then the rows of `soltas` (see Soltas), which sort last, read only
// where the others fall short of a page. On SQLite each table is read by
// the index the order names, and the walk is bounded. Empty when the
// statement is not of the form this reads. `catalogo` tells the keys among
// the index's columns.
QStringList PrimeirasPercorridas(const QStringList& condicoes, const Ordem& ordem, qsizetype juncao,
                                 const QString& tabela, bool postgres, const QString& algumaLinha,
                                 const QString& chaveLinha, const QString& chave, const db::Catalog* catalogo,
                                 const QString& soltas)
{
    const QStringList termos = TermosDaOrdem(ordem.linha);
    if (ordem.semJuncao.isEmpty() || termos.isEmpty())
        return {};
    const QString limite = u"LIMIT %1)"_s.arg(db::ListCursor::firstPageRows);
    // Each part in the list's whole order. The rows without the joined row
    // tie on the column: the list's later terms order them, sorted on
    // SQLite, which would rather walk a whole index of the join's key in
    // their order than read the period's rows.
    QStringList semLinha = condicoes;
    semLinha << u"and ("_s + ordem.semJuncao + u")"_s;
    if (!soltas.isEmpty())
        semLinha << u"and NOT ("_s + soltas + u")"_s;
    const QString porLinha = termos.size() > 1 ? u"Order by "_s + termos.mid(1).join(u", "_s) : QString();
    // The rows of `chaves` alone: on SQLite by key, not through the period's
    // index, which would read every row of the period to look for their
    // joined rows.
    const auto dasChaves = [&](QStringList& linhas, const QString& chaves) {
        if (chaves.isEmpty())
            return;
        if (!postgres)
            linhas[0].replace(BaseDe().match(linhas[0]).capturedEnd(1), 0, u" NOT INDEXED"_s);
        linhas << u"and "_s + chaveLinha + u" IN ("_s + chaves + u")"_s;
    };
    dasChaves(semLinha, ChavesSemJuncao(condicoes, ordem, chaveLinha, false));
    if (!porLinha.isEmpty())
        semLinha << (postgres ? porLinha : OrdemSQLite(porLinha, condicoes, true));
    semLinha << limite + u" semlinha"_s;
    // Last, on PostgreSQL, the rows whose key names a row that is not there.
    QStringList ultimas;
    if (postgres && !soltas.isEmpty()) {
        ultimas = condicoes;
        ultimas << u"and ("_s + soltas + u")"_s;
        dasChaves(ultimas, ChavesSemJuncao(condicoes, ordem, chaveLinha, true));
        if (!porLinha.isEmpty())
            ultimas << porLinha;
        ultimas = QStringList{u"UNION ALL SELECT * FROM ("_s} + ultimas + QStringList{limite + u" soltas"_s};
    }
    // The joined rows in the order of the walked index, which ends with the
    // joined table's key (the list's term after the column): a joined row's
    // rows come together, by the row's key, so a walk meets the page's rows
    // without reading a whole group of rows tied on the column.
    const auto percorrida = std::find_if(ordem.indices.begin(), ordem.indices.end(),
                                         [&](const auto& indice) { return indice.first == tabela; });
    QStringList colunasPercorridas = percorrida == ordem.indices.end() ? QStringList{ordem.coluna}
                                                                       : percorrida->second;
    // PostgreSQL reads the index in the page's order only where each term
    // asks for the index's NULL placement: a key's column is indexed with
    // NULLs last, where a term that names none sorts them first (the walk's
    // inner join has no row without the key, so the rows' order is the same).
    if (postgres)
        for (QString& coluna : colunasPercorridas)
            if (db::indexColumn(coluna, db::Engine::PostgreSQL, catalogo) == coluna)
                coluna += u" NULLS LAST"_s;
    const QString porIndice = colunasPercorridas.join(u", "_s);
    const QString porChave = chave.isEmpty() ? QString() : u", "_s + chave;
    // The inner join's statement, its join line at `juncao` left to fill.
    QStringList juntas = condicoes;
    if (!ordem.ligacao.isEmpty()) {
        const QString colunas = ColunasDaBase(condicoes);
        if (colunas.isEmpty())
            return {};
        const QRegularExpressionMatch m = ColunasSelecionadas().match(juntas[0]);
        juntas[0].replace(m.capturedStart(1), m.capturedLength(1), colunas);
        juntas.insert(juncao, QString());
        juntas.insert(juncao + 1, ordem.ligacao);
    }
    const auto pagina = [&](const QString& juntada) {
        QStringList percurso = juntas;
        percurso[juncao] = u"INNER JOIN "_s + juntada;
        return percurso;
    };
    const auto unidas = [&](QStringList percurso) {
        percurso << u"and "_s + algumaLinha << u"Order by "_s + porIndice + porChave << limite + u" percurso"_s;
        return QStringList{u"SELECT * FROM ("_s} + semLinha + QStringList{u"UNION ALL SELECT * FROM ("_s} + percurso
            + ultimas;
    };
    if (postgres) {
        // The server's statistics choose the walk of the column's index.
        return unidas(pagina(tabela));
    }
    if (percorrida == ordem.indices.end())
        return {};
    // The walk reads a bounded number of the joined rows: a period with few
    // rows would otherwise be looked for through every joined row. What it
    // reads begins the list (the column's lowest values), so a page left
    // short is followed by the list's own statement, which then reads such
    // a period through its own index. A period without rows reads none of
    // them: SQLite would read them all before it asks the question.
    const QString indiceJuntada = db::indexName(percorrida->first, percorrida->second);
    const QString limitadas = u"ORDER BY %1 LIMIT (CASE WHEN %2 THEN %3 ELSE 0 END)"_s.arg(
        porIndice, algumaLinha, QString::number(kLinhasPercorridas));
    QStringList percurso;
    const QRegularExpressionMatch base = BaseDe().match(juntas[0]);
    const QString colunas = ordem.ligacao.isEmpty() ? ColunasDaBase(condicoes) : QString();
    if (juncao == 1 && base.hasMatch() && (!colunas.isEmpty() || !ordem.ligacao.isEmpty())) {
        // The joined table first, read in its index's order, each of its
        // rows joined to the base's rows by the base's index of the key:
        // the rows then come in the page's order, and the walk stops at the
        // page's last row, where a walk read from a sub-select is sorted
        // whole first. Its bound is on the joined rows' keys, so their rows
        // are not read to be counted.
        percurso = juntas;
        const QRegularExpressionMatch m = ColunasSelecionadas().match(percurso[0]);
        percurso[0] = percurso[0].left(base.capturedStart(1)) + tabela + u" INDEXED BY "_s + indiceJuntada;
        if (!colunas.isEmpty())
            percurso[0].replace(m.capturedStart(1), m.capturedLength(1), colunas);
        percurso[juncao] = u"CROSS JOIN "_s + base.captured(1);
        percurso << u"and %1 IN (SELECT %1 FROM %2 INDEXED BY %3 %4)"_s.arg(percorrida->second.last(), tabela,
                                                                            indiceJuntada, limitadas);
    } else {
        percurso = pagina(u"(SELECT * FROM %1 INDEXED BY %2 %3) %1"_s.arg(tabela, indiceJuntada, limitadas));
    }
    // Each table named by FROM or JOIN before the WHERE reads its index
    // (not those the walked table's line names in its question).
    const auto indexada = [juncao](QStringList& linhas, const std::pair<QString, QStringList>& indice) {
        const QRegularExpression nome(u"\\b(from|join)\\s+"_s + QRegularExpression::escape(indice.first)
                                          + u"\\b(\\s+as\\s+\\w+)?"_s,
                                      QRegularExpression::CaseInsensitiveOption);
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            QString& linha = linhas[i];
            if (Onde().match(linha).hasMatch())
                break;
            if (i == juncao && linha.startsWith(u"INNER JOIN ("_s))
                continue;
            const QRegularExpressionMatch m = nome.match(linha);
            if (m.hasMatch()) {
                linha.insert(m.capturedEnd(), u" INDEXED BY "_s + db::indexName(indice.first, indice.second));
                return true;
            }
        }
        return false;
    };
    for (const auto& indice : ordem.indices)
        if (indice.first != tabela && !indexada(percurso, indice))
            return {};
    return unidas(percurso);
}

// The column the sub-select of a date kind on another table gives (the
// row's key there), where it is a plain filtered select of one column;
// empty otherwise.
QString ColunaDoPeriodo(const TipoData& tipo)
{
    static const QRegularExpression selecao(u"^\\s*select\\s+(\\w+)\\s+from\\b"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression filtro(u"\\bwhere\\b"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression reunidas(u"\\b(group\\s+by|having|union|limit|order\\s+by)\\b"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    const QString sub = tipo.linhas.join(u'\n');
    const QRegularExpressionMatch m = selecao.match(tipo.linhas.value(0));
    if (!m.hasMatch() || !filtro.match(sub).hasMatch() || reunidas.match(sub).hasMatch())
        return {};
    return m.captured(1);
}

// The period of a date kind on another table (`chave` names the row's key
// in it) for a walk of an order's index, each row walked looked up in the
// sub-select's table by its key: on PostgreSQL as IN, which it hashes (the
// array of every key of the period would be searched through for each
// row); on SQLite as a correlated EXISTS (an IN list would be built whole
// before the first row). Empty when the sub-select is not of a form this
// reads.
QStringList PeriodoPercorrido(const TipoData& tipo, bool postgres)
{
    if (postgres)
        return QStringList{u"and "_s + tipo.chave + u" IN ("_s} + tipo.linhas + QStringList{u")"_s};
    const QString coluna = ColunaDoPeriodo(tipo);
    if (coluna.isEmpty())
        return {};
    return QStringList{u"and EXISTS ("_s} + tipo.linhas
        + QStringList{u"  and "_s + coluna + u" = "_s + tipo.chave + u")"_s};
}

// AlgumaLinha for a period of another table on SQLite, `semPeriodo` the
// list's conditions without it: read from the period's own rows, each
// looked up in the base by its key, so it stops at the first row of the
// list whether the period holds none of its table's rows or most of them.
// Asked as the list asks it, SQLite builds the list of every key of the
// period first (a waybill's date indexed alone: a row read for each key).
// Empty where the statement is not of the form this reads.
QString AlgumaLinhaDoPeriodo(QStringList semPeriodo, qsizetype periodoEm, const TipoData& tipo)
{
    const QString coluna = ColunaDoPeriodo(tipo);
    const QRegularExpressionMatch base = BaseDe().match(semPeriodo.value(0));
    if (coluna.isEmpty() || !base.hasMatch())
        return {};
    // Under a name of its own: the base may join the period's table too.
    QStringList sub = tipo.linhas;
    sub[0].insert(sub[0].indexOf(coluna) + coluna.size(), u" AS chave_do_periodo"_s);
    semPeriodo[0].replace(base.capturedStart(1), 0, u"("_s + sub.join(u'\n') + u") periodo CROSS JOIN "_s);
    semPeriodo.insert(periodoEm, u"and "_s + tipo.chave + u" = periodo.chave_do_periodo"_s);
    return AlgumaLinha(semPeriodo);
}

// `linha` ("Order by ...") as SQLite reads it: a term that is a sub-select
// sorts in the names' collation, as a column's value does (SQLite would
// compare the sub-select's value by its bytes, where PostgreSQL takes its
// column's collation). With `foraDosIndices` each term that names a column
// is also kept off SQLite's indexes by a unary "+", which keeps the
// column's collation. Column numbers and the order of a compound
// statement, whose terms must name its columns, stay.
QString OrdemSQLite(const QString& linha, const QStringList& condicoes, bool foraDosIndices)
{
    static const QRegularExpression composta(u"\\b(union|intersect|except)\\b"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression subSelecao(u"^\\(\\s*select\\b"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colada(u"\\bcollate\\b"_s, QRegularExpression::CaseInsensitiveOption);
    qsizetype inicio = 0;
    QStringList termos = TermosDaOrdem(linha, &inicio);
    if (termos.isEmpty() || composta.match(condicoes.join(u'\n')).hasMatch())
        return linha;
    int nivel = 0;
    for (QString& termo : termos) {
        if (termo.isEmpty())
            continue;
        if (subSelecao.match(termo).hasMatch() && !colada.match(termo).hasMatch()) {
            // After the parenthesis that closes the sub-select.
            nivel = 0;
            for (qsizetype i = 0; i < termo.size(); ++i) {
                if (termo.at(i) == u'(') {
                    ++nivel;
                } else if (termo.at(i) == u')' && --nivel == 0) {
                    termo.insert(i + 1, db::collateClause(db::Engine::SQLite));
                    break;
                }
            }
        } else if (foraDosIndices && (termo.front().isLetter() || termo.front() == u'_')) {
            // Only a term that begins with a name may be read from an index.
            termo.prepend(u'+');
        }
    }
    return linha.left(inicio) + termos.join(u", "_s);
}

// `linha` ("Order by ...") ending with the row's key `chave` (and the keys
// `depois` that tell apart the rows of one key): rows tied in the order then
// come in one order however the engine plans the statement, so the list and
// its export's narrowed pass give them alike.
QString OrdemTotal(const QString& linha, const QString& chave, const QString& depois)
{
    if (chave.isEmpty() || linha.isEmpty())
        return linha;
    const QString resto = depois.isEmpty() ? QString() : u", "_s + depois;
    static const QRegularExpression ultimo(u"(^|[\\s,])([\\w.]+)\\s*$"_s);
    const QRegularExpressionMatch m = ultimo.match(linha);
    if (m.hasMatch() && m.captured(2).compare(chave, Qt::CaseInsensitive) == 0)
        return linha + resto;
    return linha + u", "_s + chave + resto;
}

// The row's key and, where it repeats, the keys that tell its rows apart.
QString ChaveTotal(const Descricao& d)
{
    return d.chavesDaLinha.isEmpty() || d.chaveLinha.isEmpty() ? d.chaveLinha
                                                                : d.chaveLinha + u", "_s + d.chavesDaLinha;
}

// A user outside "DIRETO" sees only the rows of the own branch, in a report
// that has a branch column.
bool RestritaAFilial(const Descricao& d, const Escolha& e)
{
    return !e.direto && !d.colunaFilial.isEmpty();
}

} // namespace

void MontaPesquisa(const Descricao& d, const Escolha& e, db::Query& q, const std::function<void(db::Query&)>& proprias)
{
    q.close();
    q.setFirstRows({});
    const db::Connection& conexao = q.connection() ? *q.connection() : session().connection();
    const db::Engine engine = conexao.engine();
    const bool postgres = engine == db::Engine::PostgreSQL;
    const Opcao* opcao = e.opcao >= 0 && e.opcao < int(d.opcoes.size()) ? &d.opcoes[size_t(e.opcao)] : nullptr;
    const bool livre = opcao && opcao->livre();
    const TipoData* tipoData = !(opcao && opcao->semPeriodo()) && e.data >= 0 && e.data < int(d.datas.size())
            && !d.datas[size_t(e.data)].todas()
        ? &d.datas[size_t(e.data)]
        : nullptr;
    // PostgreSQL's own base (see Descricao::basePostgres) is the list's; the
    // conditions are written after the plain base, whose joins a first page
    // reads (below).
    const bool basePropria = tipoData && !tipoData->base.isEmpty();
    q.SQL = basePropria ? tipoData->base : d.base;
    if (!d.tipo.isEmpty())
        q.paramByName(u"Tp"_s).setAsString(d.tipo);
    // Where the date lines stand, and their form for the first rows of an
    // order (see below).
    qsizetype datasDe = -1, datasAte = -1;
    QStringList datasPrimeiras;
    if (tipoData) {
        datasDe = q.SQL.size();
        if (tipoData->chave.isEmpty()) {
            q.SQL << tipoData->linhas;
            datasPrimeiras = tipoData->linhas;
        } else {
            QStringList linhas = db::keysInSql(engine, tipoData->chave, tipoData->linhas);
            linhas.first().prepend(u"and "_s);
            q.SQL << linhas;
            datasPrimeiras = PeriodoPercorrido(*tipoData, postgres);
        }
        datasAte = q.SQL.size();
        // Both limits are whole days and inclusive.
        q.paramByName(u"DataI"_s).setAsDate(e.de);
        q.paramByName(u"DataF"_s).setAsDate(e.ate);
    }
    if (livre) {
        // The typed text is the start of the value; "%" and "_" are wildcards.
        const db::TypedPrefix texto = db::typedPrefix(q, opcao->colunaTexto, u"pp1"_s, e.texto);
        q.SQL << u"and "_s + texto.condition;
        if (!texto.range.isEmpty())
            q.SQL << texto.range;
        texto.bind(q);
    } else if (opcao && !opcao->linhas.isEmpty()) {
        q.SQL << opcao->linhas;
        q.paramByName(u"pp1"_s).setAsInteger(e.codigo);
    }
    if (RestritaAFilial(d, e)) {
        // One closed condition: the branch port or a port listed for the user.
        q.SQL << u"and ("_s + d.colunaFilial + u" = :ppD1"_s << u"  or "_s + d.colunaFilial + u" IN"_s
              << u"(SELECT SP_CodPorto from SenhaPorto"_s << u"  where SP_CodSenha = :ppSen)"_s << u")"_s;
        q.paramByName(u"ppD1"_s).setAsInteger(e.filial);
        q.paramByName(u"ppSen"_s).setAsInteger(e.usuario);
    }
    // Neither an option nor a branch narrows the period's rows.
    const bool soPeriodo = datasAte == q.SQL.size();
    for (size_t g = 0; g < d.grupos.size(); ++g) {
        const int item = g < e.grupos.size() ? e.grupos[g] : d.grupos[g].padrao;
        if (item < 0 || item >= int(d.grupos[g].linhas.size()) || d.grupos[g].linhas[size_t(item)].isEmpty())
            continue;
        q.SQL << d.grupos[g].linhas[size_t(item)];
        for (const QString& l : d.grupos[g].linhas[size_t(item)])
            if (l.contains(u":ppBr"_s))
                q.paramByName(u"ppBr"_s).setAsDate(db::emptyDate());
        const GrupoFiltro& grupo = d.grupos[g];
        if (!grupo.parametro.isEmpty() && item < grupo.valores.size())
            q.paramByName(grupo.parametro).setAsString(grupo.valores.at(item));
    }
    const qsizetype antesProprias = q.SQL.size();
    if (proprias)
        proprias(q);
    // The list's conditions as a first page reads them: its statements,
    // planned for their first rows, walk an order's index through the
    // base's plain joins, where PostgreSQL's own base reaches each joined
    // row from a sub-select whose OFFSET no walk passes through.
    const QStringList condicoes = q.SQL;
    if (postgres && !basePropria && !d.basePostgres.isEmpty())
        q.SQL = d.basePostgres + q.SQL.mid(d.base.size());
    if (e.ordem >= 0 && e.ordem < int(d.ordens.size())) {
        Ordem ordem = d.ordens[size_t(e.ordem)];
        ordem.linha = OrdemTotal(ordem.linha, d.chaveLinha, d.chavesDaLinha);
        // The walk's order is the column's; the list's puts the rows of a
        // key naming no row last.
        const Ordem percorrida = ordem;
        const QString soltas = Soltas(ordem);
        ordem.linha = SoltasPorUltimo(ordem.linha, soltas);
        // SQLite, which keeps no statistics of the rows, would rather walk
        // an index of the order's column through every row of its table
        // than sort the rows the period's own index reads: a month by client
        // would read the million rows of the client index. There the list's
        // statement sorts; only a long period's first page (below) is read
        // in the order as written, which may walk that index.
        const bool sqlite = !postgres && !ordem.comoEscrita;
        const QString escrita = sqlite ? OrdemSQLite(ordem.linha, condicoes, false) : ordem.linha;
        const QString ordenada = sqlite ? OrdemSQLite(ordem.linha, condicoes, true) : ordem.linha;
        q.SQL << ordenada;
        const QString externa = u"LEFT OUTER JOIN "_s;
        // The base's join of the order's table, or where the order's own
        // join goes: after the base's first table.
        qsizetype juncao = ordem.juncao.isEmpty() ? -1 : condicoes.indexOf(ordem.juncao);
        if (juncao < 0 && !ordem.juncao.isEmpty() && !ordem.ligacao.isEmpty())
            juncao = 1;
        // A long period, narrowed by nothing else, is a large share of the
        // rows: walking the order's index meets a page of them soon, where
        // sorting reads every one of them first. A short period or a narrow
        // choice is a small share: its own index reads it at once, and the
        // walk would pass many rows to meet it.
        constexpr qint64 kDiasPercorridos = 180;
        const bool largo = tipoData && e.de.daysTo(e.ate) >= kDiasPercorridos && soPeriodo
            && antesProprias == condicoes.size();
        // The walk of a joined table's column: the list's conditions with
        // the period written for it.
        const bool percorre = largo && juncao >= 0 && juncao < datasDe && ordem.juncao.startsWith(externa)
            && !datasPrimeiras.isEmpty();
        // The list's conditions with the period's lines in their place
        // written as `periodo` (none: without the period).
        const auto comPeriodo = [&](const QStringList& periodo) {
            QStringList linhas = condicoes;
            linhas.remove(datasDe, datasAte - datasDe);
            for (qsizetype i = 0; i < periodo.size(); ++i)
                linhas.insert(datasDe + i, periodo[i]);
            return linhas;
        };
        const QStringList percorridas = percorre ? comPeriodo(datasPrimeiras) : QStringList();
        // Whether the list gives a row at all, asked by a first page that
        // walks: on SQLite a period of another table is read from its own
        // rows (see AlgumaLinhaDoPeriodo), not built whole as their keys.
        // A long period of another table's dates, written for a walk too.
        const bool periodoDeOutra = largo && !tipoData->chave.isEmpty() && !datasPrimeiras.isEmpty();
        const QString doPeriodo = !postgres && periodoDeOutra
            ? AlgumaLinhaDoPeriodo(comPeriodo({}), datasDe, *tipoData)
            : QString();
        const QString algumaLinha = doPeriodo.isEmpty() ? AlgumaLinha(condicoes) : doPeriodo;
        const QString juntada = ordem.juncao.mid(externa.size());
        const QStringList pagina = percorre
            ? PrimeirasPercorridas(percorridas, percorrida, juncao, juntada, postgres, algumaLinha,
                                   d.chaveLinha, ChaveTotal(d), conexao.catalog(), soltas)
            : QStringList();
        if (!pagina.isEmpty()) {
            // PostgreSQL's walk is not bounded: a short page is every row of
            // the list, and the list's own statement is not run after it (a
            // cursor over it, planned to start fast, would walk the order's
            // index through every row to find none of an empty period).
            q.setFirstRows(pagina, postgres);
        } else if (!postgres && largo && ordenada != escrita) {
            // A period of another table is walked row by row (see
            // PeriodoPercorrido), not built whole as the list of its keys.
            q.setFirstRows((doPeriodo.isEmpty() ? condicoes : comPeriodo(datasPrimeiras))
                           + QStringList{u"and "_s + algumaLinha, escrita});
        } else if (postgres && !d.chaveLinha.isEmpty()) {
            // PostgreSQL sorts every column of the rows before the first
            // comes, and a month of houses with their master and charges
            // spills to disk to sort. The first page sorts the rows' keys
            // alone, by the order's value and the key, and reads the rows
            // of the first keys by key: every row of the list when they
            // are fewer than a page.
            const QRegularExpression& colunas = ColunasSelecionadas();
            // Only rows as they are read: rows grouped, joined by a union or
            // limited would not be found again by key.
            static const QRegularExpression reunidas(u"\\b(group\\s+by|having|union|limit|offset)\\b"_s,
                                                     QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = colunas.match(condicoes.value(0));
            if (m.hasMatch() && !reunidas.match(condicoes.join(u'\n')).hasMatch()) {
                // A long period of another table's dates holds most of its
                // keys: as their array, each row would be looked up in it
                // key by key and every row of the period sorted. Written for
                // a walk, the order's index is walked and each row's key
                // looked up in their hash until a page is found; the rows
                // of the page's keys are the list's already, and need no
                // period of their own.
                QStringList chaves = periodoDeOutra ? comPeriodo(datasPrimeiras) : condicoes;
                chaves[0].replace(m.capturedStart(1), m.capturedLength(1), d.chaveLinha);
                chaves << ordem.linha + u" LIMIT %1"_s.arg(db::ListCursor::firstPageRows);
                // The keys as one array: the rows are looked up by key, however
                // many the server expects of the list's other conditions.
                QStringList primeiras = periodoDeOutra ? comPeriodo({}) : condicoes;
                const qsizetype chavesEm = primeiras.size();
                primeiras += db::keysInSql(engine, d.chaveLinha, chaves);
                primeiras[chavesEm].prepend(u"and "_s);
                primeiras << ordem.linha;
                q.setFirstRows(primeiras, true);
            }
        }
    }
}

int ComplementosDaPassagem::lote = 500;

ComplementosDaPassagem::ComplementosDaPassagem(const Descricao& d, const QSet<QString>& campos) : d_(d)
{
    for (const Complemento& c : d.complementos)
        if (std::any_of(c.campos.begin(), c.campos.end(), [&](const QString& f) { return campos.contains(f); }))
            lidos_.push_back(&c);
}

const QHash<QString, QVariant>* ComplementosDaPassagem::linha(db::Query& passagem)
{
    if (lidos_.empty() || passagem.eof())
        return nullptr;
    const int n = passagem.recNo();
    if (n < de_ || n >= ate_)
        leLote(passagem);
    if (chave_ < 0)
        return nullptr;
    const auto i = lote_.constFind(passagem.field(chave_).asInteger());
    return i == lote_.constEnd() ? nullptr : &*i;
}

void ComplementosDaPassagem::leLote(db::Query& passagem)
{
    lote_.clear();
    chave_ = passagem.fieldIndex(d_.chaveLinha);
    const int emMaos = passagem.readAhead(lote);
    de_ = passagem.recNo();
    ate_ = de_ + emMaos;
    if (chave_ < 0 || emMaos == 0)
        return;
    // The keys are integers, bound as one array (AbreSobreChaves): each
    // complement's statement is the same text for every batch.
    for (const Complemento* c : lidos_) {
        // The rows' values of the list's column the complement is keyed by,
        // each once.
        const int coluna = c->chaveLista.isEmpty() ? chave_ : passagem.fieldIndex(c->chaveLista);
        if (coluna < 0)
            continue;
        const bool porOutraColuna = !c->chaveLista.isEmpty();
        std::vector<std::pair<int, int>> linhas; // (row's key, complement's key), keyed by another column
        QSet<int> vistas;
        QStringList chaves;
        for (int i = 0; i < emMaos; ++i) {
            const QVariant v = passagem.valueAhead(i, coluna);
            if (v.isNull() && porOutraColuna)
                continue;
            const int k = v.toInt();
            if (porOutraColuna)
                linhas.emplace_back(passagem.valueAhead(i, chave_).toInt(), k);
            if (!vistas.contains(k)) {
                vistas.insert(k);
                chaves << QString::number(k);
            }
        }
        if (chaves.isEmpty())
            continue;
        db::Query busca;
        AbreSobreChaves(busca, c->sql, chaves);
        ++lidas_;
        const db::CloseOnExit fecha(busca);
        const int chave = busca.fieldByName(c->chave).index();
        std::vector<int> campos;
        for (const QString& f : c->campos)
            campos.push_back(busca.fieldByName(f).index());
        // Keyed by the row's own key, each row's complement is its answer.
        QHash<int, QHash<QString, QVariant>> lidas;
        QHash<int, QHash<QString, QVariant>>& destino = porOutraColuna ? lidas : lote_;
        for (busca.first(); !busca.eof(); busca.next()) {
            auto& linha = destino[busca.field(chave).asInteger()];
            for (size_t f = 0; f < campos.size(); ++f) {
                const db::Field campo = busca.field(campos[f]);
                linha.insert(c->campos[qsizetype(f)], campo.isNull() ? QVariant() : campo.value());
            }
        }
        if (!porOutraColuna)
            continue;
        // Keyed by another column, the answer of each value goes to every
        // row holding it.
        for (const auto& [linha, k] : linhas) {
            const auto achada = lidas.constFind(k);
            if (achada == lidas.constEnd())
                continue;
            auto& alvo = lote_[linha];
            // A row with no other complement yet shares the answer (the
            // rows of one master share its destination) instead of copying it.
            if (alvo.isEmpty()) {
                alvo = *achada;
                continue;
            }
            for (auto f = achada->constBegin(); f != achada->constEnd(); ++f)
                alvo.insert(f.key(), f.value());
        }
    }
}

QString DescricaoFiltro(const Descricao& d, const Escolha& e)
{
    const bool temOpcao = e.opcao >= 0 && e.opcao < int(d.opcoes.size());
    const QString opcao = temOpcao ? Tr(d.opcoes[size_t(e.opcao)].texto) : QString();
    if (temOpcao && d.opcoes[size_t(e.opcao)].semPeriodo())
        return opcao;
    QString linha = Tr(u"Data"_s);
    if (e.data >= 0 && e.data < int(d.datas.size()))
        linha += u" "_s + Tr(d.datas[size_t(e.data)].texto);
    return linha + u", "_s + opcao;
}

bool PermiteSaida()
{
    return TemNivel(u"21"_s);
}

// ---------------------------------------------------------------- filter

TF_RelatorioPre::TF_RelatorioPre(const Descricao& d, const char* nome, QWidget* owner)
    : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow), d_(d)
{
    setObjectName(QLatin1String(nome));
    setWindowTitle(d.titulo);
    L_Cod = named(new QLabel(this), "L_Cod");
    L_Cod->hide();

    ScrollBox1 = named(new ui::ScrollPage(this), "ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    auto* corpo = new QWidget(ScrollBox1);

    GroupBox1 = named(new QGroupBox(u"Período"_s, corpo), "GroupBox1");
    DateEdit1 = named(new ui::DateEdit(GroupBox1), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(GroupBox1), "DateEdit2");
    DateEdit1->clear();
    DateEdit2->clear();
    CheckBox1 = named(new QCheckBox(GroupBox1), "CheckBox1");
    CheckBox2 = named(new QCheckBox(GroupBox1), "CheckBox2");
    CheckBox3 = named(new QCheckBox(GroupBox1), "CheckBox3");
    CheckBox4 = named(new QCheckBox(GroupBox1), "CheckBox4");
    DispoePeriodo(GroupBox1, u"De"_s, DateEdit1, u"Até"_s, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4);

    QStringList datas, opcoes, ordens;
    for (const TipoData& t : d.datas)
        datas << t.texto;
    for (const Opcao& o : d.opcoes)
        opcoes << o.texto;
    for (const Ordem& o : d.ordens)
        ordens << o.texto;
    RG_Data = new ui::RadioGroup(u"RG_Data"_s, u"Data"_s, datas, 2, corpo);
    RG_Data->setItemIndex(0);
    RG_Opcao = new ui::RadioGroup(u"RG_Opcao"_s, u"Opção"_s, opcoes, 3, corpo);
    RG_Opcao->setItemIndex(0);
    GB_Nome = named(new QGroupBox(opcoes.value(0), corpo), "GB_Nome");
    Ed_Nome = named(new QLineEdit(GB_Nome), "Ed_Nome");
    Ed_Nome->setReadOnly(true);
    ui::forceUpperCase(Ed_Nome);
    SB_Pesq = ui::textButton(GB_Nome, "SB_Pesq", u"..."_s, QString());
    SB_Pesq->setEnabled(false);
    auto* nomeBox = new QHBoxLayout(GB_Nome);
    nomeBox->addWidget(Ed_Nome, 1);
    nomeBox->addWidget(SB_Pesq);
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar por"_s, ordens, 1, corpo);
    RG_Ordenar->setItemIndex(0);
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(RG_Ordenar);
    for (const GrupoFiltro& g : d.grupos) {
        auto* rg = new ui::RadioGroup(g.nome, g.titulo, g.itens, int(g.itens.size()), corpo);
        rg->setItemIndex(g.padrao);
        Grupos.push_back(rg);
        grupos->addWidget(rg);
    }

    auto* caixa = new QVBoxLayout(corpo);
    auto* topo = new QHBoxLayout;
    topo->addWidget(GroupBox1);
    topo->addWidget(GB_Nome, 1);
    caixa->addLayout(topo);
    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(RG_Data);
    escolhas->addWidget(RG_Opcao, 1);
    caixa->addLayout(escolhas);
    caixa->addLayout(grupos);
    relatorio::MontaRodapePeriodo(this, corpo);
    connect(RG_Data, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_DataClick(); }));
    // Enter in the name runs the search.
    listKeys({Ed_Nome}, [this] { SB_IniciarClick(); });
    registerTexts();
}

TF_RelatorioPre::~TF_RelatorioPre()
{
    if (db::Query* q = ConsultaDe(d_))
        q->close();
}

void TF_RelatorioPre::FormShow()
{
    setWindowTitle(Tr(d_.titulo));
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
}

bool TF_RelatorioPre::OpcaoLivre() const
{
    const int i = RG_Opcao->itemIndex();
    return i > 0 && i < int(d_.opcoes.size()) && d_.opcoes[size_t(i)].semPeriodo();
}

bool TF_RelatorioPre::DataTodas() const
{
    const int i = RG_Data->itemIndex();
    return !d_.datasProprias && i >= 0 && i < int(d_.datas.size()) && d_.datas[size_t(i)].todas();
}

void TF_RelatorioPre::RG_DataClick()
{
    relatorio::HabilitaPeriodo(!DataTodas() && !OpcaoLivre(), DateEdit1, DateEdit2,
                               {CheckBox1, CheckBox2, CheckBox3, CheckBox4});
}

bool TF_RelatorioPre::MontaLista(const Escolha& e, db::Query& q)
{
    MontaPesquisa(d_, e, q, [this](db::Query& c) { LinhasProprias(c); });
    return true;
}

void TF_RelatorioPre::RG_OpcaoClick()
{
    GB_Nome->setTitle(QString());
    L_Cod->clear();
    Ed_Nome->clear();
    SB_Pesq->setToolTip(QString());
    SB_Pesq->setEnabled(false);
    Ed_Nome->setReadOnly(true);
    RG_Data->setEnabled(true);
    const int i = RG_Opcao->itemIndex();
    GB_Nome->setTitle(RG_Opcao->itemText(i));
    relatorio::HabilitaPeriodo(!DataTodas(), DateEdit1, DateEdit2, {CheckBox1, CheckBox2, CheckBox3, CheckBox4});
    const Opcao* opcao = i >= 0 && i < int(d_.opcoes.size()) ? &d_.opcoes[size_t(i)] : nullptr;
    if (OpcaoLivre()) {
        // A typed start searches without a period.
        RG_Data->setItemIndex(0);
        RG_Data->setEnabled(false);
        Ed_Nome->setReadOnly(false);
        relatorio::HabilitaPeriodo(false, DateEdit1, DateEdit2, {CheckBox1, CheckBox2, CheckBox3, CheckBox4});
    } else if (opcao && opcao->livre()) {
        // A typed start within the period.
        Ed_Nome->setReadOnly(false);
        Ed_Nome->setFocus();
        return;
    } else if (opcao && opcao->cadastro != Cadastro::Nenhum) {
        SB_Pesq->setEnabled(true);
        // What the pointer over the button tells.
        SB_Pesq->setToolTip(GB_Nome->title());
        SB_PesqClick();
    }
    ScrollBox1->setFocus();
}

void TF_RelatorioPre::SB_PesqClick()
{
    const int i = RG_Opcao->itemIndex();
    if (i < 0 || i >= int(d_.opcoes.size()))
        return;
    const Opcao& o = d_.opcoes[size_t(i)];
    EscolheCadastro(this, o.cadastro, RG_Opcao->itemText(i), L_Cod, Ed_Nome, o.inativo);
}

Escolha TF_RelatorioPre::Filtro() const
{
    const TF_Constantes& k = session().constantes();
    Escolha e;
    e.data = RG_Data->itemIndex();
    e.de = DateEdit1->value();
    e.ate = DateEdit2->value();
    e.opcao = RG_Opcao->itemIndex();
    e.codigo = L_Cod->text().toInt();
    e.texto = Ed_Nome->text();
    for (const ui::RadioGroup* g : Grupos)
        e.grupos.push_back(g->itemIndex());
    e.direto = k.EFilialNome == u"DIRETO"_s;
    e.filial = k.EFilialCod.toInt();
    e.usuario = k.EUsuCodigo.toInt();
    e.ordem = RG_Ordenar->itemIndex();
    return e;
}

bool TF_RelatorioPre::ConfereFiltro()
{
    const bool semPeriodo = OpcaoLivre() || DataTodas();
    const bool periodoRecusado = !semPeriodo && !ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty();
    if (periodoRecusado && !d_.checaTudo)
        return false;
    const int i = RG_Opcao->itemIndex();
    if (i >= 0 && i < int(d_.opcoes.size()) && d_.opcoes[size_t(i)].precisaValor() && Ed_Nome->text().isEmpty()) {
        const QString falta = d_.escolher ? TF_Msg::caption(session().msg().Ms_NecEscolher) : Tr(u"Necessário"_s);
        MD.execute(falta + u" "_s + RG_Opcao->itemText(i), ui::mkInformation, PegaIdioma());
        return false;
    }
    return !periodoRecusado;
}

void TF_RelatorioPre::SB_IniciarClick()
{
    ScrollBox1->setFocus();
    if (!ConfereFiltro())
        return;
    db::Query& q = d_.consulta();
    std::unique_ptr<TF_RelatorioLista> lista = NovaLista();
    const Escolha e = Filtro();
    DescreveFiltro(*lista, e);
    lista->L_De->setText(DateEdit1->dateText());
    lista->L_Ate->setText(DateEdit2->dateText());
    PreparaLista(*lista, e);
    if (!MontaLista(e, q))
        return;
    const db::CloseOnExit fecha(q);
    MostraResultado(q, MD, *lista, lista->L_Qte, lista->EdQte, SemLinhasDaFilial(RestritaAFilial(d_, e)));
}

void TF_RelatorioPre::DescreveFiltro(TF_RelatorioLista& lista, const Escolha& e)
{
    lista.L_pp1->setText(DescricaoFiltro(d_, e));
    lista.L_pp2->clear();
}

void TF_RelatorioPre::SB_FecharClick()
{
    close();
}

// ---------------------------------------------------------------- list

TF_RelatorioLista::TF_RelatorioLista(const Descricao& d, const char* nome, const QString& telaExcel, QWidget* owner)
    : ui::Form(owner, nome, d.tituloLista), d_(d), telaExcel_(telaExcel)
{
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> grade;
    for (const ColunaGrade& c : d.grade) {
        grade.push_back(ui::gridColumn(c.campo, c.titulo, c.largura, c.data ? u"dd/MM/yyyy"_s : c.formato));
        grade.back().colour = c.cor;
    }
    DBGrid1->setColumns(std::move(grade));
    DBGrid1->setDataSource(&d.fonte());
    auto* centrado = new ui::CentredDelegate(DBGrid1);
    for (size_t i = 0; i < d.grade.size(); ++i)
        if (d.grade[i].centro)
            DBGrid1->setItemDelegateForColumn(int(i), centrado);

    SB_Abrir = ui::textButton(this, d.botaoAbrir.toLatin1().constData(), d.legendaAbrir, d.dicaAbrir);
    if (d.barraLista) {
        ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
        ProgressBar1->setValue(0);
    }
    GB_Qte = relatorio::MontaRodapeLista(this, "GB_Qte", d.contados, SB_Abrir, ProgressBar1);
    resize(900, 480);

    connect(SB_Abrir, &QToolButton::clicked, this, ui::guard([this] { SB_AbrirClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    // Ctrl+Delete deletes no row of the list.
    listKeys({DBGrid1});
    registerTexts();
}

TF_RelatorioLista::~TF_RelatorioLista()
{
    DBGrid1->setDataSource(nullptr);
}

void TF_RelatorioLista::FormShow()
{
    db::Query& q = d_.consulta();
    if (q.active())
        q.first();
}

void TF_RelatorioLista::SB_AbrirClick()
{
    const QVariant codigo = db::currentValue(d_.consulta(), d_.campoAbrir);
    if (!codigo.isValid() || !d_.abre)
        return;
    // The list keeps its row.
    d_.abre(this, codigo.toInt());
}

void TF_RelatorioLista::SB_ExcelClick()
{
    if (PermiteSaida())
        Exporta();
}

void TF_RelatorioLista::Exporta()
{
    db::Query& q = d_.consulta();
    // The button is off while the options are open; the rows stay in view
    // (the export lets the grid go only while it writes).
    const excel::ListExport solta({SB_Excel, nullptr, nullptr, &q, excel::RowAfter::First});
    q.first();
    openScreen(telaExcel_, ParametrosExcel(), this);
}

void TF_RelatorioLista::EscreveLote(int linhas, const std::function<void(excel::Workbook&)>& monta)
{
    db::Query& q = d_.consulta();
    // However the batch ends, the button, the grid and the bar come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &q, excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        exporta.countRows(linhas, 0);
        excel::Workbook book;
        book.stream(session().settings());
        monta(book);
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

ScreenParams TF_RelatorioLista::ParametrosExcel() const
{
    return {{u"Caption"_s, windowTitle()},     {u"Label5"_s, L_De->text()},
            {u"Label6"_s, L_Ate->text()},      {u"Label2"_s, EdQte->text()},
            {u"EditParam1"_s, L_pp1->text()}, {u"EditParam2"_s, L_pp2->text()}};
}

// ---------------------------------------------------------------- Excel options

TF_RelatorioExcel::TF_RelatorioExcel(const Descricao& d, const char* nome, QWidget* owner)
    : ui::Form(owner, nome, d.tituloLista), d_(d)
{
    Label5 = named(new QLabel(this), "Label5");
    Label6 = named(new QLabel(this), "Label6");
    Label1 = named(new QLabel(d.contados, this), "Label1");
    Label2 = named(new QLabel(this), "Label2");
    EditParam1 = named(new QLineEdit(this), "EditParam1");
    EditParam2 = named(new QLineEdit(this), "EditParam2");
    EditParam1->hide();
    EditParam2->hide();
    GroupBox2 = named(new QGroupBox(this), "GroupBox2");
    auto* grade = new QGridLayout(GroupBox2);
    const int porColuna = d.caixasPorColuna > 0 ? d.caixasPorColuna : int((d.excel.size() + 2) / 3);
    for (size_t i = 0; i < d.excel.size(); ++i) {
        auto* c = named(new QCheckBox(d.excel[i].legenda, GroupBox2), d.excel[i].caixa.toLatin1().constData());
        caixas_.push_back(c);
        const int lugar = d.excel[i].lugar >= 0 ? d.excel[i].lugar : int(i);
        grade->addWidget(c, lugar % porColuna, lugar / porColuna);
    }
    CB_TodosCampos = named(new QCheckBox(u"Todos"_s, GroupBox2), "CB_TodosCampos");
    grade->addWidget(CB_TodosCampos, porColuna, 0);
    GroupBox7 = named(new QGroupBox(u"Planilha:"_s, this), "GroupBox7");
    CB_Externo = named(new QCheckBox(u"Externa"_s, GroupBox7), "CB_Externo");
    (new QHBoxLayout(GroupBox7))->addWidget(CB_Externo);
    GroupBox7->setVisible(d.externa);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    auto* periodo = new QHBoxLayout;
    if (d.periodoExcel) {
        periodo->addWidget(new QLabel(u"De:"_s, this));
        periodo->addWidget(Label5);
        periodo->addWidget(new QLabel(u"Até:"_s, this));
        periodo->addWidget(Label6);
        periodo->addStretch();
        periodo->addWidget(Label1);
        periodo->addWidget(Label2);
    } else {
        // They still carry what the list hands over; a report places what it shows.
        for (QLabel* l : {Label5, Label6, Label1, Label2})
            l->hide();
    }
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(GroupBox7);
    botoes->addWidget(ProgressBar1, 1);
    botoes->addWidget(SB_Excel);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(periodo);
    box->addWidget(GroupBox2, 1);
    box->addLayout(botoes);

    connect(CB_TodosCampos, &QCheckBox::clicked, this, ui::guard([this] { CB_TodosCamposClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    registerTexts();
}

QCheckBox* TF_RelatorioExcel::Caixa(const QString& nome) const
{
    for (QCheckBox* c : caixas_)
        if (c->objectName() == nome)
            return c;
    return nullptr;
}

void TF_RelatorioExcel::NomeiaCaixas(std::initializer_list<QCheckBox**> membros)
{
    size_t i = 0;
    for (QCheckBox** m : membros)
        *m = caixas_.at(i++);
}

void TF_RelatorioExcel::NomeiaPeriodo(QLabel*& de, QLabel*& ate, QLabel*& qte, QLineEdit*& pp1, QLineEdit*& pp2)
{
    de = named(Label5, "L_De");
    ate = named(Label6, "L_Ate");
    qte = named(Label2, "L_Qte");
    pp1 = named(EditParam1, "Ed_pp1");
    pp2 = named(EditParam2, "Ed_pp2");
}

void TF_RelatorioExcel::CB_TodosCamposClick()
{
    for (size_t i = 0; i < caixas_.size(); ++i)
        if (d_.excel[i].todos)
            caixas_[i]->setChecked(CB_TodosCampos->isChecked());
}

void TF_RelatorioExcel::SB_ExcelClick()
{
    if (!ConfereColunas())
        return;
    db::Query& q = d_.consulta();
    QWidget* lista = parentWidget();
    ui::DBGrid* grid = lista ? lista->findChild<ui::DBGrid*>(u"DBGrid1"_s) : nullptr;
    {
        // However the export ends, the button, the grid and the bar come back.
        excel::ListExport exporta({SB_Excel, ProgressBar1, grid, &q, excel::RowAfter::Stays});
        excel::writeOrSay(MD, [&] {
            // The head above the rows, and the signature below them.
            const bool externa = d_.externa && CB_Externo->isChecked();
            const int emVolta = externa ? planilha::kLinhaTitulosExterna + (d_.assinatura ? planilha::kLinhasAssinatura : 0)
                                        : planilha::kLinhaTitulosInterna;
            exporta.countRows(LinhasContadas(), 0, emVolta);
            // The rows go to the file as they are written: a year of them
            // never stays in memory.
            excel::Workbook book;
            book.stream(session().settings());
            MontaPlanilha(book.activeSheet());
            ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
        });
    }
    ExportacaoConcluida();
}

QString TF_RelatorioExcel::TituloPlanilha() const
{
    return windowTitle() + u" - "_s + Tr(u"De:"_s) + u" "_s + Label5->text() + u" "_s + Tr(u"Até:"_s) + u" "_s
        + Label6->text() + u" - "_s + Label1->text() + u" "_s + Label2->text();
}

void TF_RelatorioExcel::MontaPlanilha(excel::Sheet& s)
{
    // The ticked columns, the fields their cells read (a report's own
    // columns' among them), and those of them the complements give.
    marcadas_.clear();
    QSet<QString> campos = CamposProprios();
    const auto le = [&campos](const CelulaExcel& c) {
        if (!c.campo.isEmpty()) // a cell of its own text reads no field
            campos.insert(c.campo);
        for (const QString& f : c.le)
            campos.insert(f);
    };
    for (size_t i = 0; i < caixas_.size(); ++i)
        if (caixas_[i]->isChecked()) {
            marcadas_.push_back(&d_.excel[i]);
            for (const CelulaExcel& c : d_.excel[i].celulas)
                le(c);
        }
    for (const CelulaExcel& c : d_.finais)
        le(c);
    const QSet<QString> complementares = CamposComplementares(d_, campos) + CamposDasLinhas();
    // The rows come through a pass of their own over the list's statement,
    // reading only the fields the cells name: the on-screen list keeps only
    // what it has read, whatever the period.
    const QStringList colunas = ColunasDaPassagem(d_, d_.consulta(), campos, complementares);
    db::ListPass q(d_.consulta(), colunas);
    ColunasLidas = q.narrowed() ? colunas : QStringList();
    const bool externa = d_.externa && CB_Externo->isChecked();
    const int linhaTitulos = EscreveTopo(s, externa);

    Consultas = 0;
    ComplementosDaPassagem complemento(d_, campos);
    LeProprios(q);

    // The titles.
    s.cell(linhaTitulos, 1).setValue(u"."_s);
    int coluna = 1;
    for (const ColunaExcel* c : marcadas_) {
        const QCheckBox* caixa = d_.tituloDaCaixa ? caixas_[size_t(c - d_.excel.data())] : nullptr;
        for (const QString& t : c->calculaTitulos ? c->calculaTitulos() : c->titulos) {
            excel::Range r = s.cell(linhaTitulos, ++coluna);
            r.setValue(c->calculaTitulos ? t : TituloColuna(*c, t, caixa));
            if (c->tituloCentrado)
                r.setHorizontalAlignment(excel::AlignCenter);
        }
    }
    if (d_.titulosFinais)
        for (const QString& t : d_.titulosFinais())
            s.cell(linhaTitulos, ++coluna).setValue(t);
    coluna = TitulosProprios(s, linhaTitulos, coluna);
    EstilizaTitulos(s, externa, linhaTitulos, coluna);
    FechaCabecalho(s, externa, linhaTitulos);
    s.fitFrom(linhaTitulos);

    // One row per list row, each going to the file once written.
    PassagemExcel passagem;
    excel::RowProgress progresso(ProgressBar1);
    int linha = linhaTitulos;
    for (q.first(); !q.eof(); q.next()) {
        progresso.next();
        const QHash<QString, QVariant>* extra = complemento.linha(q);
        linha = EscreveLinhas(s, externa, linha,
                              LinhaExcel(q, extra, q.narrowed() ? &complementares : nullptr, &passagem));
        s.release(linha);
    }
    Consultas += complemento.lidas();
    FechaPlanilha(s, externa, linhaTitulos, linha);
}

int TF_RelatorioExcel::EscreveLinhas(excel::Sheet& s, bool externa, int linha, const LinhaExcel& valores)
{
    ++linha;
    if (d_.colunaAVazia)
        s.cell(linha, 1).setValue(QString());
    const int col = EscreveCelulas(s, linha, valores);
    linha = CelulasProprias(s, linha, col, valores);
    FechaLinha(s, externa, linha, col);
    return linha;
}

int TF_RelatorioExcel::EscreveCelulas(excel::Sheet& s, int linha, const LinhaExcel& valores) const
{
    int col = 1;
    for (const ColunaExcel* c : marcadas_)
        for (const CelulaExcel& cel : c->celulas)
            EscreveCelula(s.cell(linha, ++col), cel, valores);
    for (const CelulaExcel& cel : d_.finais)
        EscreveCelula(s.cell(linha, ++col), cel, valores);
    return col;
}

int TF_RelatorioExcel::LinhasContadas() const
{
    return Label2->text().toInt();
}

int TF_RelatorioExcel::EscreveTopo(excel::Sheet& s, bool externa)
{
    return planilha::EscreveCabecalho(s, externa, TituloPlanilha(), EditParam1->text() + u" - "_s + EditParam2->text());
}

void TF_RelatorioExcel::EstilizaTitulos(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaColuna)
{
    planilha::EstilizaTitulos(s, externa, linhaTitulos, ultimaColuna);
}

void TF_RelatorioExcel::FechaCabecalho(excel::Sheet& s, bool externa, int linhaTitulos)
{
    planilha::FechaCabecalho(s, externa, linhaTitulos);
}

void TF_RelatorioExcel::FechaLinha(excel::Sheet& s, bool externa, int linha, int ultimaColuna)
{
    planilha::BordaLinha(s, externa, linha, ultimaColuna);
}

void TF_RelatorioExcel::FechaPlanilha(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaLinha)
{
    planilha::AjustaColunas(s, linhaTitulos, ultimaLinha);
    if (externa && d_.assinatura) {
        s.select(s.cell(linhaTitulos, 2).area());
        planilha::EscreveAssinatura(s, ultimaLinha);
    }
}

} // namespace relatorio
