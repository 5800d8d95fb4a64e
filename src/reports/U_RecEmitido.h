#pragma once
// Issued receipts: the receipts of a period by emission or deposit date, on the
// period report frame. The filter TF_RecEmitidoPre (its kind word in L_Tipo,
// from the dispatcher) writes one statement over S_Recibo with its process
// and currency into TDM_Relat.qyRecEmi, ordered by receipt number, for every
// branch; the kinds offered follow the menu rights 3 to 5. Its list
// TF_RecEmitido opens a row's process as the open receipts do and, under
// right 21, writes its rows straight into a workbook of fifteen columns.
#include "periodo/RelatorioFrame.h"

#include <QString>

class QLabel;
class QProgressBar;

namespace relatorio {
const Descricao& DescricaoRecEmitido();
} // namespace relatorio

class TF_RecEmitido : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_RecEmitido(QWidget* owner = nullptr);

    ui::DBGrid* DBG_BAL;
    QToolButton* SB_Processo;
    QLabel* L_DataIni;
    QLabel* L_DataFin;
    QLabel* L_QuantTotal;
    QLabel* L_Opcao;
    QProgressBar* ProgressBar1;
    // The status chosen when it is not "Ambos", shown after the count.
    QString Status;
    // The workbook the last export saved.
    QString ArquivoExcel;

    void FormShow() override;
    void SB_ProcessoClick() { SB_AbrirClick(); }
    // Grid column 1: the deposit date ("Dt Pgto") or the emission date ("Emissão").
    void PrimeiraColuna(bool deposito);
    // The sheet of the direct export.
    void MontaPlanilha(excel::Sheet& s);

protected:
    void Exporta() override;

private:
    void MostraQuantidade();
};

class TF_RecEmitidoPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_RecEmitidoPre(QWidget* owner = nullptr);

    QLineEdit* EditNome;
    QToolButton* SB_Chama;
    QLabel* L_Tipo;
    ui::RadioGroup* RG_Status;
    ui::RadioGroup* RG_Tipo;
    ui::RadioGroup* RG_Pgto;

    void FormShow() override;
    void RG_OpcaoClick() override;
    void SB_ChamaClick() { SB_PesqClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    void LinhasProprias(db::Query& q) override;
    void DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
    bool MontaLista(const relatorio::Escolha& e, db::Query& q) override;
    void PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
};

// Registers the filter the dispatcher opens by name.
void registraTelasRecEmitido();
