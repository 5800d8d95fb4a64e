#include "HistoryService.h"

#include "HistoryTables.h"
#include "HistoryView.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_TxOutroClasse.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace history {

namespace {

QString textoSimples(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return text::formatDate(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        if (d.time() == QTime(0, 0))
            return text::formatDate(d.date());
        return text::formatDateTime(d);
    }
    case QMetaType::Double:
    case QMetaType::Float:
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
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(u"True"_s, Qt::CaseInsensitive) == 0 || v.toString() == u"1"_s;
    return v.toBool();
}

// Cut below the last kept decimal, on the value as typed: 0.29 stays 0,29
// although 0.29 * 100 is 28.999... in binary.
double truncado(double v, double fator)
{
    double s = v * fator;
    const double r = std::round(s);
    if (std::abs(s - r) < 1e-7 * std::max(1.0, std::abs(s)))
        s = r;
    return std::trunc(s) / fator;
}

double numero(const QVariant& v)
{
    return !v.isValid() || v.isNull() ? 0.0 : v.toDouble();
}

QString rotulo(const Campo& c)
{
    return (c.rotuloFixo ? c.rotulo : Tr(c.rotulo)) + c.sufixoFixo;
}

// The dataset and the fields of each registration key, in the order the
// lines are written.
struct Chave {
    db::Query& (*dataset)();
    std::vector<Campo> (*campos)();
};

std::vector<Campo> simples(std::initializer_list<std::pair<const char*, const char*>> textos)
{
    std::vector<Campo> out;
    for (const auto& [label, field] : textos)
        out.push_back({QString::fromUtf8(label), QString::fromUtf8(field)});
    return out;
}

std::vector<Campo> camposClasse()
{
    std::vector<Campo> c{{u"MODAL"_s, u"To_Modal"_s},
                         {u"Conceito"_s, u"To_Nome"_s},
                         {u"Referência"_s, u"To_Referencia"_s},
                         {u"Conta Contabil"_s, u"To_CtaContabil"_s},
                         {u"Inativo"_s, u"To_Inativo"_s, Tipo::SimNao},
                         {u"MBL / HBL"_s, u"To_MblHbl"_s, Tipo::Texto, {}, true},
                         {u"EXP / IMP"_s, u"To_ExpImp"_s, Tipo::Texto, {}, true},
                         {u"Resultado"_s, u"To_Resultado"_s, Tipo::SimNao},
                         {u"Comissão Vendedor"_s, u"To_Vendedor"_s, Tipo::SimNao}};
    // The installation's own tax names label the five tax columns.
    const QStringList impostos = NomesImpostosClasse();
    for (int i = 0; i < 5; ++i)
        c.push_back({impostos.value(i), u"To_Imp%1"_s.arg(i + 1), Tipo::Decimal2, {}, true});
    return c;
}

std::vector<Campo> camposTipoVeiculo()
{
    auto c = simples({{"Tipo", "TpVei_Tipo"}, {"Descrição", "TpVei_Descri"}, {"Marca", "TpVei_Marca"},
                      {"Modelo", "TpVei_Modelo"}, {"Combustível", "TpVei_Combustivel"}});
    c.push_back({u"Eixos"_s, u"TpVei_Eixos"_s, Tipo::Inteiro});
    c.push_back({u"Lts/Km"_s, u"TpVei_Lts_Km"_s, Tipo::Decimal2});
    c.push_back({u"Inativo"_s, u"TpVei_Inativo"_s, Tipo::SimNao});
    c.push_back({u"Obs"_s, u"TpVei_Obs"_s});
    return c;
}

std::vector<Campo> camposVeiculo()
{
    auto c = simples({{"Tipo", "Vei_TipoNome"}, {"Descrição", "Vei_Descricao"}, {"Marca", "Vei_Marca"},
                      {"Modelo", "Vei_Modelo"}, {"Combustível", "Vei_Combustivel"}, {"Placa", "Vei_Placa"},
                      {"Ano", "Vei_Ano"}, {"Cor", "Vei_Cor"}, {"Cidade", "Vei_CidadeNome"},
                      {"Estado", "Vei_Estado"}});
    c.push_back({u"Lts/Km"_s, u"Vei_Lts_Km"_s, Tipo::Decimal2});
    c.push_back({u"Eixos"_s, u"Vei_Eixos"_s});
    c.push_back({u"Inativo"_s, u"Vei_Inativo"_s, Tipo::SimNao});
    c.push_back({u"Próprio"_s, u"Vei_Proprio"_s, Tipo::SimNao});
    const auto resto = simples(
        {{"Renavan", "Vei_Renavan"}, {"Chassi", "Vei_Chassi"}, {"Obs", "Vei_Obs"}, {"Nome", "Vei_Prop_Nome"},
         {"Endereço", "Vei_Prop_Ende"}, {"Cidade", "Vei_Prop_CidNome"}, {"Estado", "Vei_Prop_Estado"},
         {"Telefone", "Vei_Prop_Telefone"}, {"Obs", "Vei_Prop_Obs"}, {"Apólice", "Vei_Seg_Apolice"},
         {"Vencimento", "Vei_Seg_Vencimento"}, {"Seguradora", "Vei_Seg_Seguradora"},
         {"Corretora", "Vei_Seg_Corretora"}, {"Contato", "Vei_Seg_Contato"}, {"Telefone", "Vei_Seg_Telefone"},
         {"Obs", "Vei_Seg_Obs"}, {"Motorista", "Vei_MotoNome"}, {"Avaliação", "Vei_MotoAvalia"},
         {"Vigência", "Vei_MotoVigencia"}});
    c.insert(c.end(), resto.begin(), resto.end());
    return c;
}

const std::map<QString, Chave>& chavesArquivo()
{
    static const std::map<QString, Chave> m{
        {u"U_Cidade"_s,
         {[]() -> db::Query& { return session().cad1().qyCidade; },
          [] { return simples({{"Nome", "Ci_Nome"}, {"Estado", "Ci_Estado"}, {"País", "Ci_PaisNome"}}); }}},
        {u"U_TxOutroClasse"_s, {[]() -> db::Query& { return session().cad1().qyOutClas; }, camposClasse}},
        {u"U_Embalagem"_s,
         {[]() -> db::Query& { return session().cad1().qyEmbala; },
          [] { return simples({{"Código", "Em_CodItem"}, {"Descrição", "Em_Nome"}}); }}},
        {u"U_Mercadoria"_s,
         {[]() -> db::Query& { return session().cad1().qyMerca; },
          [] { return simples({{"NCM", "Mc_CodItem"}, {"Descrição", "Mc_Nome"}}); }}},
        {u"U_Motorista"_s,
         {[]() -> db::Query& { return session().cad1().qyMotorista; },
          [] {
              return simples({{"Fantasia", "Mot_Fanta"}, {"Nome", "Mot_Nome"}, {"Endereço", "Mot_Endereco"},
                              {"Cidade", "Mot_CidadeNome"}, {"UF", "Mot_Estado"}, {"CEP", "Mot_Cep"},
                              {"País", "Mot_PaisNome"}, {"Telefone", "Mot_Telefone"}, {"Celular", "Mot_Celular"},
                              {"Referência", "Mot_Referencia"}, {"Nascimento", "Mot_Nascimento"},
                              {"C.P.F.", "Mot_CPF"}, {"R.G.", "Mot_RG"}, {"Emissor", "Mot_Emissor"},
                              {"C.N.H.", "Mot_CNH"}, {"Validade", "Mot_Validade"}, {"Obs", "Mot_Obs"},
                              {"Risco Data", "Mot_RiscoData"}, {"Risco Vigência", "Mot_RiscoVigen"},
                              {"Risco Obs", "Mot_RiscoObs"}});
          }}},
        {u"U_Terminal"_s,
         {[]() -> db::Query& { return session().cad1().qyTerminal; },
          [] {
              return simples({{"Nome", "Te_Nome"}, {"Razão", "Te_Razao"}, {"Endereço", "Te_Endereco"},
                              {"Cidade", "Te_Cidade"}, {"Estado", "Te_Estado"}, {"Bairro", "Te_Bairro"},
                              {"Cep", "Te_Cep"}, {"Telefone", "Te_Telefone"}, {"Fax", "Te_Fax"},
                              {"Contato", "Te_Contato"}, {"e-mail", "Te_Email"}, {"Obs", "Te_Obs1"}});
          }}},
        {u"U_TipoVeiculo"_s, {[]() -> db::Query& { return session().cad1().qyTpVei; }, camposTipoVeiculo}},
        {u"U_Veiculo"_s, {[]() -> db::Query& { return session().cad1().qyVeiculo; }, camposVeiculo}},
    };
    return m;
}

// Keys whose row is the caller's own text.
const QStringList& textoArquivo()
{
    static const QStringList k{u"U_MotoristaAgenda"_s, u"U_VeiculoAgenda"_s};
    return k;
}

const QStringList& textoInvoice()
{
    static const QStringList k{u"U_T_Del_Cliente"_s, u"U_A_Del_Cliente"_s, u"U_Del_Cliente"_s};
    return k;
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
        return text::formatFloat(u"#,##0.00"_s, truncado(numero(valor), 100));
    case Tipo::Decimal3:
        return text::formatFloat(u"#,##0.000"_s, truncado(numero(valor), 1000));
    }
    return {};
}

std::vector<Campo> camposArquivo(const QString& unit)
{
    const auto it = chavesArquivo().find(unit);
    return it == chavesArquivo().end() ? std::vector<Campo>{} : it->second.campos();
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
        const QString antigo = converte(c.tipo, f.oldValue());
        const QString novo = converte(c.tipo, f.value());
        if (antigo != novo)
            linhas << linhaDiferenca(rotulo(c), antigo, novo);
    }
    if (linhas.isEmpty())
        linhas << linhaSemAlteracao();
    return linhas;
}

bool gravaRegistro(const QString& tabela, const QString& codigo, const QString& unit, const QStringList& memo)
{
    if (!tabelas().contains(tabela))
        return false;
    bool ok = false;
    const int pai = codigo.trimmed().toInt(&ok);
    if (!ok)
        return false;
    try {
        db::Connection& c = session().connection();
        return c.tryWork([&] {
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
        return false;
    }
}

void Servico::GravaAlteracaoArquivo(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo)
{
    try {
        if (textoArquivo().contains(unit)) {
            gravaRegistro(u"ChangeArquivo"_s, codigo, unit, memo);
            return;
        }
        const auto it = chavesArquivo().find(unit);
        if (it == chavesArquivo().end())
            return;
        const QStringList linhas = comparaCampos(it->second.dataset(), it->second.campos());
        gravaRegistro(u"ChangeArquivo"_s, codigo, unit, linhas);
    } catch (...) {
        // The caller's save goes on whatever the history met.
    }
}

void Servico::GravaAlteracaoInvoice(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo)
{
    if (textoInvoice().contains(unit))
        gravaRegistro(u"ChangeInvoice"_s, codigo, unit, memo);
}

// The registration, master and house families show every row of a record;
// the client and deleted-record families the newest 50 with the count of all.
void Servico::MostraAlteracoesArquivo(QWidget&, const QString& codigo, const QString& unit, const QString& referencia)
{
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
    mostraAlteracoes(u"S_ChangeMaster"_s, codigo, unit, referencia, false);
}

void Servico::MostraAlteracoesHouse(QWidget&, const QString& codigo, const QString& unit, const QString& referencia)
{
    mostraAlteracoes(u"S_ChangeHouse"_s, codigo, unit, referencia, false);
}

} // namespace history
