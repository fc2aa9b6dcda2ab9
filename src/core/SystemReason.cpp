/*
 * Maps errno codes to short Portuguese phrases, without a capital or full stop, so that callers
 * can set them inside a longer message, as the file copy does in parentheses. The wording assumes
 * a write to a folder; a caller reporting a read must handle codes such as ENOENT itself.
 */
#include "core/SystemReason.h"

#include <cerrno>

namespace zelvora {

QString systemReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "o sistema não permitiu gravar na pasta";
        case EROFS:
            return "o disco só permite leitura";
        case ENOSPC:
            return "não há espaço livre no disco";
#ifdef EDQUOT
        // Not every platform defines this quota code, so the case is compiled only where it
        // exists.
        case EDQUOT:
            return "acabou o espaço em disco reservado a este usuário";
#endif
        case EEXIST:
        case ENOTEMPTY:
            return "já existe na pasta um item com esse nome";
        case ENOENT:
            return "a pasta não existe mais";
        case ENOTDIR:
            return "parte do caminho não é uma pasta";
        case EISDIR:
            return "há uma pasta com esse nome";
        case ENAMETOOLONG:
            return "o nome ou o caminho é longo demais";
        case EIO:
            return "erro de leitura ou gravação no disco";
        case EBUSY:
        case ETXTBSY:
            return "o arquivo está em uso";
        case EFBIG:
            return "o arquivo é grande demais para o disco";
        case EMFILE:
        case ENFILE:
            return "há arquivos abertos demais no sistema";
        case ENOMEM:
            return "falta memória no computador";
        default:
            // The number is kept so that an unlisted error can still be identified.
            return QString("erro %1 do sistema").arg(error);
    }
}

}  // namespace zelvora
