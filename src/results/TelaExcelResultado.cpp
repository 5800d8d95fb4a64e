#include "results/TelaExcelResultado.h"

#include "calendar/U_Periodo.h"
#include "periodo/LotesPassagem.h"
#include "periodo/PlanilhaPeriodo.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Rounding.h"
#include "results/U_ResultPeriodo.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using ui::named;

namespace resultado {

TelaExcelResultado::TelaExcelResultado(const relatorio::Descricao& d, const FolhaResultado& folha, const char* nome,
                                       QWidget* owner)
    : relatorio::TF_RelatorioExcel(d, nome, owner), folha_(folha)
{
    setWindowTitle(u"Excel"_s);
    NomeiaPeriodo(L_De, L_Ate, L_Qte, Ed_pp1, Ed_pp2);
    GroupBox1 = named(GroupBox7, "GroupBox1");
    GB_Colunas = named(GroupBox2, "GB_Colunas");
    GB_Colunas->setTitle(u"GERAL:"_s);
    // These screens offer no "Todos".
    CB_TodosCampos->hide();

    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    // Beside Excel, in the frame's row of buttons.
    for (QObject* filho : layout()->children())
        if (auto* linha = qobject_cast<QBoxLayout*>(filho); linha && linha->indexOf(SB_Excel) >= 0) {
            const int depois = linha->indexOf(SB_Excel) + 1;
            linha->insertWidget(depois, SB_Calculadora);
            linha->insertWidget(depois, SB_Calendario);
        }
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    registerTexts();
}

QString TelaExcelResultado::TituloPlanilha() const
{
    return planilha::TituloPeriodo(windowTitle(), L_De->text(), L_Ate->text(), L_Qte->text());
}

void TelaExcelResultado::SB_FecharClick()
{
    close();
}

void TelaExcelResultado::SB_CalendarioClick()
{
    AbreCalendario();
}

void TelaExcelResultado::SB_CalculadoraClick()
{
    AbreCalculadora();
}

relatorio::Descricao DescricaoExcel(relatorio::Descricao d, const FolhaResultado& folha)
{
    // The general columns' cells name the fields the export's pass reads;
    // the rows themselves are written by TelaExcelResultado::EscreveLinhas.
    std::vector<relatorio::ColunaExcel> colunas;
    for (const ColunaGeral& g : folha.colunas) {
        relatorio::CelulaExcel celula{relatorio::Celula::Texto, g.campo, g.centrada ? excel::AlignCenter : 0, {}, {}};
        relatorio::ColunaExcel c{QLatin1String(g.caixa), g.legenda, {QString()}, {std::move(celula)}};
        c.tituloCentrado = g.centrada;
        c.lugar = g.lugar;
        colunas.push_back(std::move(c));
    }
    d.excel = std::move(colunas);
    d.caixasPorColuna = folha.porColuna;
    d.tituloDaCaixa = true;
    d.colunaAVazia = true;
    d.assinatura = false;
    d.chaveLinha = folha.chaveLinha;
    d.titulosFinais = folha.titulos;
    return d;
}

namespace {

// The amounts of every group, then the result.
QStringList Figuras(const FolhaResultado& folha)
{
    QStringList figuras;
    for (const QStringList& grupo : folha.grupos)
        figuras << grupo;
    figuras << u"Cs_ResultValor"_s;
    return figuras;
}

} // namespace

QStringList LeituraFolhas(const FolhaResultado& folha)
{
    // A key's lowest sheet is the one written: read last, it is the one
    // kept. Only the columns the sheet's cells show are read.
    const QString& chave = folha.chaveFolha;
    return {u"SELECT "_s + chave + u", "_s + Figuras(folha).join(u", "_s) + u", Mo_Sigla from "_s + folha.tabela,
            u"LEFT OUTER JOIN A_Moeda"_s, u"ON Cs_ResultMoeda = Mo_Codigo"_s,
            u"where "_s + chave + u" IN (:lista)"_s, u"Order by "_s + chave + u", Cs_Codigo DESC"_s};
}

QStringList CamposDaFolha(const FolhaResultado& folha)
{
    return QStringList{folha.chaveFolha} << Figuras(folha) << u"Cs_ResultMoeda"_s;
}

QStringList LeituraRepetidas(const FolhaResultado& folha, bool moedas)
{
    const QString& chave = folha.chaveFolha;
    const QStringList figuras = Figuras(folha);
    // The keys are counted on their index alone: the sheets themselves are
    // read only for the few keys that have several.
    QStringList sql{u"SELECT 0, "_s + chave + u", Cs_Codigo, "_s + figuras.join(u", "_s) + u", Mo_Sigla from "_s
                        + folha.tabela,
                    u"LEFT OUTER JOIN A_Moeda"_s, u"ON Cs_ResultMoeda = Mo_Codigo"_s,
                    u"where "_s + chave + u" IN (SELECT "_s + chave + u" from "_s + folha.tabela,
                    u"  where "_s + chave + u" IN (:lista)"_s,
                    u"  Group by "_s + chave + u" Having COUNT(*) > 1)"_s};
    if (moedas) {
        QStringList nada;
        for (qsizetype k = 0; k < figuras.size(); ++k)
            nada << u"NULL"_s;
        sql << u"UNION ALL"_s << u"SELECT 1, Mo_Codigo, 0, "_s + nada.join(u", "_s) + u", Mo_Sigla from A_Moeda"_s;
    }
    return sql;
}

// The result sheet of each row of an export's pass. Where the list joins
// each row's sheets (CamposDaFolha in the pass), a row carries its own: it
// is the one written unless its key has several, whose lowest is read for
// each batch of the pass's rows as the pass reaches it, with the currencies'
// signs on the first batch (one statement a batch, a few rows). A list that
// does not join them has each batch's sheets read whole (LeituraFolhas).
// What is held is a batch's keys of several sheets, or of every sheet, and
// the currencies: never the list's.
class FolhasDaPassagem {
public:
    FolhasDaPassagem(const FolhaResultado& folha, db::Query& passagem, int& lidas)
        : folha_(folha), lidas_(lidas)
    {
        for (const QStringList& grupo : folha.grupos)
            valores_ += int(grupo.size());
        // the result after the amounts
        ++valores_;
        coluna_ = relatorio::ColunaDaPassagem(passagem, folha.chaveLinha);
        for (const QString& campo : CamposDaFolha(folha)) {
            const int i = relatorio::ColunaDaPassagem(passagem, campo);
            if (i < 0) {
                proprias_.clear();
                break;
            }
            proprias_.push_back(i);
        }
        propria_.resize(size_t(valores_));
    }
    // The figures of the pass's current row's sheet, `valores` of them, and
    // its currency; false without a sheet.
    bool linha(db::Query& passagem, const double*& valores, const QString*& moeda)
    {
        if (coluna_ < 0 || passagem.eof())
            return false;
        if (!relatorio::DentroDoLote(passagem, de_, ate_))
            le(passagem);
        const qint64 chave = relatorio::ChaveDaLinha(passagem, coluna_, kNenhuma);
        if (chave == kNenhuma)
            return false;
        if (const auto i = posicao_.constFind(chave); i != posicao_.constEnd()) {
            valores = &figuras_[size_t(i->lugar) * size_t(valores_)];
            moeda = &siglas_[size_t(i->lugar)];
            return true;
        }
        // The row's own sheet, where the list gives it; none joined, none.
        if (proprias_.empty() || passagem.field(proprias_.front()).isNull())
            return false;
        for (int k = 0; k < valores_; ++k) {
            const db::Field f = passagem.field(proprias_[size_t(k) + 1]);
            propria_[size_t(k)] = f.isNull() ? 0.0 : f.asFloat();
        }
        valores = propria_.data();
        const db::Field m = passagem.field(proprias_.back());
        const auto sinal = m.isNull() ? moedas_.constEnd() : moedas_.constFind(m.asLargeInt());
        moeda = sinal == moedas_.constEnd() ? &semMoeda_ : &*sinal;
        return true;
    }

private:
    static constexpr qint64 kNenhuma = std::numeric_limits<qint64>::min();
    struct Lugar {
        int lugar;
        qint64 codigo; // the sheet's, the lowest read so far
    };
    void le(db::Query& passagem)
    {
        posicao_.clear();
        figuras_.clear();
        siglas_.clear();
        // A batch's statement costs its round trip whatever its keys: where
        // it answers only the few keys of several sheets, twice the
        // complements' batch halves the statements, the rows in hand
        // staying few.
        const bool proprias = !proprias_.empty();
        const QStringList chaves = relatorio::ChavesDoLote(passagem, coluna_, de_, ate_,
                                                           proprias ? 2 * relatorio::ComplementosDaPassagem::lote : 0);
        if (chaves.isEmpty())
            return;
        db::Query busca;
        // The currencies come with the first batch, once.
        relatorio::AbreSobreChaves(busca, proprias ? LeituraRepetidas(folha_, !comMoedas_) : LeituraFolhas(folha_),
                                   chaves);
        comMoedas_ = true;
        ++lidas_;
        // LeituraFolhas: the key, the figures and the sign, a key's lowest
        // sheet last. LeituraRepetidas: the kind, the key, the sheet's code,
        // the figures and the sign, in no order.
        const int primeira = proprias ? 3 : 1;
        relatorio::PercorreBusca(busca, [&](db::Query& b) {
            const db::Field s = b.field(primeira + valores_);
            const QString sinal = s.isNull() ? QString() : s.asString();
            if (proprias && b.field(0).asInteger() == 1) {
                moedas_.insert(b.field(1).asLargeInt(), sinal);
                return;
            }
            const qint64 chave = relatorio::ChaveDaLinha(b, proprias ? 1 : 0, kNenhuma);
            const qint64 codigo = proprias ? b.field(2).asLargeInt() : 0;
            auto i = posicao_.find(chave);
            if (i == posicao_.end()) {
                i = posicao_.insert(chave, {int(siglas_.size()), codigo});
                figuras_.resize(figuras_.size() + size_t(valores_));
                siglas_.emplace_back();
            } else if (proprias && codigo > i->codigo) {
                return;
            }
            i->codigo = codigo;
            double* v = &figuras_[size_t(i->lugar) * size_t(valores_)];
            for (int k = 0; k < valores_; ++k) {
                const db::Field f = b.field(primeira + k);
                v[k] = f.isNull() ? 0.0 : f.asFloat();
            }
            siglas_[size_t(i->lugar)] = sinal;
        });
    }
    const FolhaResultado& folha_;
    int& lidas_;
    bool comMoedas_ = false; // the currencies read
    int valores_ = 0;
    int coluna_ = -1;
    int de_ = 0, ate_ = 0; // the rows of the pass (by recNo) the batch covers
    // The pass's columns of CamposDaFolha; empty when the list lacks one.
    std::vector<int> proprias_;
    std::vector<double> propria_; // the current row's own figures
    QHash<qint64, Lugar> posicao_;
    std::vector<double> figuras_;
    std::vector<QString> siglas_;
    QHash<qint64, QString> moedas_; // by code, the currencies' signs
    const QString semMoeda_;
};

// A ticked general column and its field's index in the pass.
struct TelaExcelResultado::Marcada {
    const ColunaGeral* coluna;
    int campo;
};

TelaExcelResultado::~TelaExcelResultado() = default;

void TelaExcelResultado::LeProprios(db::Query& lista)
{
    marcadas_.clear();
    const std::vector<QCheckBox*>& caixas = Caixas();
    for (size_t i = 0; i < caixas.size() && i < folha_.colunas.size(); ++i)
        if (caixas[i]->isChecked())
            marcadas_.push_back({&folha_.colunas[i], lista.fieldIndex(folha_.colunas[i].campo)});
    folhas_ = std::make_unique<FolhasDaPassagem>(folha_, lista, Consultas);
    mascara_ = MascaraExcelDuasCasas();
}

int TelaExcelResultado::EscreveLinhas(excel::Sheet& s, bool externa, int linha, const relatorio::LinhaExcel& valores)
{
    db::Query& q = valores.consulta();
    ++linha;
    s.cell(linha, 1).setValue(QString());
    int col = 1;
    for (const Marcada& m : marcadas_) {
        excel::Range c = s.cell(linha, ++col);
        if (m.coluna->centrada)
            c.setHorizontalAlignment(excel::AlignCenter);
        c.setNumberFormat(u"@"_s);
        if (m.campo < 0) {
            c.setValue(QString());
            continue;
        }
        const db::Field f = q.field(m.campo);
        switch (m.coluna->tipo) {
        case ColunaGeral::Texto:
            c.setValue(f.asString());
            break;
        case ColunaGeral::Data:
            c.setValue(db::dateSetText(relatorio::DataDoValor(f.isNull() ? QVariant() : f.value())));
            break;
        case ColunaGeral::Direcao:
            c.setValue(PalavraDirecao(f.asString()));
            break;
        }
    }
    // The sheet's figures: a separator before each group of amounts, then
    // ".", the currency centred as text and the result; an amount that
    // rounds to no cent stays empty.
    const double* figuras = nullptr;
    const QString* moeda = nullptr;
    const bool temFolha = folhas_ && folhas_->linha(q, figuras, moeda);
    const auto valor = [&](int k) {
        excel::Range c = s.cell(linha, ++col);
        const double v = temFolha ? figuras[k] : 0.0;
        if (!text::sameCents(v, 0.0))
            c.setNumberFormat(mascara_).setValue(v);
    };
    int k = 0;
    for (const QStringList& grupo : folha_.grupos) {
        s.cell(linha, ++col).setValue(QString());
        for (qsizetype n = 0; n < grupo.size(); ++n)
            valor(k++);
    }
    s.cell(linha, ++col).setValue(u"."_s);
    s.cell(linha, ++col)
        .setHorizontalAlignment(excel::AlignCenter)
        .setNumberFormat(u"@"_s)
        .setValue(temFolha ? *moeda : QString());
    valor(k);
    FechaLinha(s, externa, linha, col);
    return linha;
}

QSet<QString> TelaExcelResultado::CamposProprios() const
{
    const QStringList campos = CamposDaFolha(folha_);
    return {campos.begin(), campos.end()};
}

QSet<QString> TelaExcelResultado::CamposDasLinhas() const
{
    return CamposProprios();
}

void TelaExcelResultado::FechaPlanilha(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaLinha)
{
    // What the pass held goes with it.
    folhas_.reset();
    relatorio::TF_RelatorioExcel::FechaPlanilha(s, externa, linhaTitulos, ultimaLinha);
}

} // namespace resultado
