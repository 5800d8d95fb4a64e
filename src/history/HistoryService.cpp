/*
 * Turns a save into one change-history row and routes requests to view those rows. The
 * GravaAlteracao methods pick a family and hand over to grava, which finds the key, builds the
 * lines from the dataset's old and new values or from the caller's text, and passes them to
 * gravaRegistro for the insert. The MostraAlteracoes methods choose the table and row limit for
 * mostraAlteracoes. Writing swallows errors, while viewing lets them through. The comparison needs
 * a dataset that still holds both the old and the new values.
 */
#include "HistoryService.h"

#include "HistoryKeys.h"
#include "HistoryTables.h"
#include "HistoryView.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"


using namespace Qt::StringLiterals;

namespace history {

namespace {

// Null, invalid and empty values all read as empty text, so a field going from null to an empty
// string gives no difference line.
QString textoSimples(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return text::formatDate(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // Exactly midnight counts as no time of day and shows the date alone; any other time shows
        // both parts.
        if (d.time() == QTime(0, 0))
            return text::formatDate(d.date());
        return text::formatDateTime(d);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads 0,3 and not
        // 0,30000000000000004.
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    case QMetaType::Bool:
        return v.toBool() ? u"True"_s : u"False"_s;
    default:
        return v.toString();
    }
}

bool verdadeiro(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    // QVariant's own conversion takes a string as true unless it is empty, "0" or "false", so "N"
    // would read as yes. Here a string is true only as "1" or as "True" in any letter case.
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(u"True"_s, Qt::CaseInsensitive) == 0 || v.toString() == u"1"_s;
    return v.toBool();
}

double numero(const QVariant& v)
{
    // Null counts as zero, so a numeric kind going from null to 0 reads the same on both sides and
    // gives no line.
    return !v.isValid() || v.isNull() ? 0.0 : v.toDouble();
}

QString moeda(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    // The code is bound as an integer; text such as "12a" makes codigoInteiro throw before the
    // query runs.
    return session()
        .connection()
        .scalar(u"SELECT Mo_Sigla from A_Moeda WHERE Mo_Codigo = :ppCod"_s, {{u"ppCod"_s, codigoInteiro(texto)}})
        .toString();
}

QString destino(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    db::Query q(&session().connection());
    q.setSql(u"SELECT Det_TermDesNome, Det_PortoDesNome from S_TruckDestino WHERE Det_Codigo = :ppCod"_s);
    q.paramByName(u"ppCod"_s).setValue(codigoInteiro(texto));
    q.open();
    // The port name comes first and the terminal second, the reverse of the column order in the
    // select.
    return q.fieldByName(u"Det_PortoDesNome"_s).asString() + u"/"_s + q.fieldByName(u"Det_TermDesNome"_s).asString();
}

// A code that is not a trip type reads as it is stored.
QString viagem(const QString& texto)
{
    const QString nome = NomeViagem(texto);
    return nome.isEmpty() ? texto : nome;
}

// The kinds that store a code and show a name. comparaCampos tests their stored codes first, so an
// unchanged code costs no lookup.
bool porCodigo(Tipo tipo)
{
    return tipo == Tipo::Moeda || tipo == Tipo::Viagem || tipo == Tipo::Destino;
}

const Familia* familia(const QString& tabela)
{
    for (const Familia* f : {&familiaArquivo(), &familiaCliente(), &familiaInvoice(), &familiaMaster(),
                             &familiaHouse()})
        if (f->tabela == tabela)
            return f;
    // An unmatched table yields null, which camposChave turns into an empty field list.
    return nullptr;
}

// The writer of every family: the key decides between the walk of its row
// and the caller's text; an unknown key writes nothing. Nothing the history
// meets reaches the caller, whose save goes on.
void grava(const Familia& f, const QString& codigoTexto, const QString& unit, const QStringList& memo,
           const QString& parametro = {})
{
    // The catch covers more than the insert: reading the dataset, converting a field or looking up
    // a code can throw before gravaRegistro is reached, and then no row is written.
    try {
        const Chave* k = f.procura(unit);
        if (!k)
            return;
        QStringList linhas = memo;
        if (k->dataset) {
            db::Query& q = k->dataset();
            // For a key with a dataset the caller's memo is dropped. The header lines are joined
            // outside comparaCampos, so an unchanged row still gets its no-change line after them.
            linhas = k->cabecalho ? k->cabecalho(q) : QStringList{};
            linhas += comparaCampos(q, k->lista(parametro));
        }
        // The row carries gravadaComo, which may differ from the unit passed in, so reading it
        // back needs the stored spelling. The result is ignored because the save must go on either
        // way.
        gravaRegistro(f.tabela, codigoTexto, k->gravadaComo, linhas);
    } catch (...) {
    }
}

} // namespace

QString converte(Tipo tipo, const QVariant& valor)
{
    switch (tipo) {
    case Tipo::Texto:
        return textoSimples(valor);
    case Tipo::SimNao:
        return verdadeiro(valor) ? Tr(u"Sim"_s) : Tr(u"Não"_s);
    case Tipo::Inteiro:
        return text::formatFloat(u"#,##0"_s, numero(valor));
    case Tipo::Decimal2:
        // Extra decimals are cut off before formatting, so 1.239 shows as 1.23 and not 1.24.
        return text::formatFloat(u"#,##0.00"_s, text::truncateTowardZero(numero(valor), 2));
    case Tipo::Decimal3:
        return text::formatFloat(u"#,##0.000"_s, text::truncateTowardZero(numero(valor), 3));
    case Tipo::Moeda:
        return moeda(textoSimples(valor));
    case Tipo::Viagem:
        return viagem(textoSimples(valor));
    case Tipo::Destino:
        return destino(textoSimples(valor));
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return {};
}

std::vector<Campo> camposChave(const QString& tabela, const QString& unit, const QString& parametro)
{
    const Familia* f = familia(tabela);
    const Chave* k = f ? f->procura(unit) : nullptr;
    return k ? k->lista(parametro) : std::vector<Campo>{};
}

QString linhaDiferenca(const QString& rotulo, const QString& antigo, const QString& novo)
{
    return u"["_s + rotulo + u"] OLD: "_s + antigo + u"   NEW: "_s + novo;
}

QString linhaSemAlteracao()
{
    return u"*** "_s + Tr(u"Salvar"_s) + u" "_s + Tr(u"Sem"_s) + u" "_s + Tr(u"Alteração"_s);
}

QStringList comparaCampos(db::Query& q, const std::vector<Campo>& campos)
{
    QStringList linhas;
    for (const Campo& c : campos) {
        const db::Field f = q.fieldByName(c.campo);
        if (porCodigo(c.tipo)) {
            // Codes compare as stored; a changed one always gives its line,
            // even when both codes read alike.
            if (textoSimples(f.oldValue()) != textoSimples(f.value()))
                linhas << linhaDiferenca(c.rotulo, converte(c.tipo, f.oldValue()), converte(c.tipo, f.value()));
            continue;
        }
        // These kinds compare as displayed, so a change too small to show gives no line: under
        // Decimal2, 1.231 and 1.239 both truncate to 1.23.
        const QString antigo = converte(c.tipo, f.oldValue());
        const QString novo = converte(c.tipo, f.value());
        if (antigo != novo)
            linhas << linhaDiferenca(c.rotulo, antigo, novo);
    }
    if (linhas.isEmpty())
        linhas << linhaSemAlteracao();
    return linhas;
}

bool gravaRegistro(const QString& tabela, const QString& codigo, const QString& unit, const QStringList& memo)
{
    // The table name is spliced into the statement text and cannot be bound as a parameter, hence
    // this check before anything else.
    if (!tabelas().contains(tabela))
        return false;
    try {
        // A code that is not a whole number writes nothing.
        const int pai = codigoInteiro(codigo);
        db::Connection& c = session().connection();
        return c.tryWork([&] {
            // Must come before the constants are read below, because the row's date and time
            // stamps are taken from them.
            PegaDataServidor();
            const TF_Constantes& k = session().constantes();
            // The table name comes from the fixed list above, never from the caller.
            c.exec(u"INSERT into %1 (Cha_CodPai, Cha_Unit, Cha_Memo, Cha_Usuario, Cha_UsuData, Cha_UsuHora) "
                   "values (:Cha_CodPai, :Cha_Unit, :Cha_Memo, :Cha_Usuario, :Cha_UsuData, :Cha_UsuHora)"_s
                       .arg(tabela),
                   {{u"Cha_CodPai"_s, pai},
                    {u"Cha_Unit"_s, unit},
                    {u"Cha_Memo"_s, memo.join(u'\n')},
                    {u"Cha_Usuario"_s, k.ENome},
                    {u"Cha_UsuData"_s, k.HojeServidor},
                    {u"Cha_UsuHora"_s, k.AgoraServidor}});
        });
    } catch (...) {
        // A bad record code ends here too, since codigoInteiro throws inside the try.
        return false;
    }
}

void Servico::GravaAlteracaoArquivo(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo)
{
    grava(familiaArquivo(), codigo, unit, memo);
}

void Servico::GravaAlteracaoCliente(QWidget&, const QString& codigo, const QString& unit)
{
    // This family takes no caller text, so a key without a dataset would store an empty memo.
    grava(familiaCliente(), codigo, unit, {});
}

void Servico::GravaAlteracaoInvoice(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo)
{
    grava(familiaInvoice(), codigo, unit, memo);
}

void Servico::GravaAlteracaoMaster(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo)
{
    grava(familiaMaster(), codigo, unit, memo);
}

void Servico::GravaAlteracaoHouse(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo,
                                  const QString& parametro)
{
    // Only this family passes parametro on, for keys whose field list depends on it.
    grava(familiaHouse(), codigo, unit, memo, parametro);
}

// The registration, master and house families show every row of a record;
// the client and deleted-record families the newest 50 with the count of all.
void Servico::MostraAlteracoesArquivo(QWidget&, const QString& codigo, const QString& unit, const QString& referencia)
{
    // Nothing is caught here, unlike in the writers: a bad code or failed query reaches the screen
    // that asked.
    mostraAlteracoes(u"ChangeArquivo"_s, codigo, unit, referencia, false);
}

void Servico::MostraAlteracoesCliente(QWidget&, const QString& codigo, const QString& unit, const QString& referencia)
{
    mostraAlteracoes(u"ChangeCliente"_s, codigo, unit, referencia, true);
}

void Servico::MostraAlteracoesInvoice(QWidget&, const QString& codigo, const QString& unit, const QString& referencia)
{
    mostraAlteracoes(u"ChangeInvoice"_s, codigo, unit, referencia, true);
}

void Servico::MostraAlteracoesMaster(QWidget&, const QString& codigo, const QString& unit, const QString& referencia)
{
    // The literal must match an entry of tabelas() exactly, or tabelaConhecida throws.
    mostraAlteracoes(u"S_ChangeMaster"_s, codigo, unit, referencia, false);
}

void Servico::MostraAlteracoesHouse(QWidget&, const QString& codigo, const QString& unit, const QString& referencia)
{
    mostraAlteracoes(u"S_ChangeHouse"_s, codigo, unit, referencia, false);
}

} // namespace history
