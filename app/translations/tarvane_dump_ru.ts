<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>TAboutBox</name>
    <message>
        <source>About a tarvane_dump</source>
        <translation>О программе tarvane_dump</translation>
    </message>
    <message>
        <source>The program is a Tarvane_dump</source>
        <translation>Программа Tarvane_dump</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>The Tarvane_dump authors</source>
        <translation>Авторы Tarvane_dump</translation>
    </message>
    <message>
        <source>(C) 2026 Tarvane_dump authors</source>
        <translation>(C) 2026 авторы Tarvane_dump</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Права защищены.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TChecksumStatus</name>
    <message>
        <source>Fix checksums of side %1</source>
        <translation>Исправить контрольные суммы стороны %1</translation>
    </message>
</context>
<context>
    <name>TChecksumTexts</name>
    <message>
        <source>EDID, %1 of %2 blocks</source>
        <translation>EDID, блоков: %1 из %2</translation>
    </message>
    <message>
        <source>EDID, 1 block</source>
        <translation>EDID, 1 блок</translation>
    </message>
    <message numerus="yes">
        <source>EDID, %n blocks</source>
        <translation>
            <numerusform>EDID, %n блок</numerusform>
            <numerusform>EDID, %n блока</numerusform>
            <numerusform>EDID, %n блоков</numerusform>
        </translation>
    </message>
    <message>
        <source>SPD SDRAM</source>
        <translation>SPD SDRAM</translation>
    </message>
    <message>
        <source>SPD DDR</source>
        <translation>SPD DDR</translation>
    </message>
    <message>
        <source>SPD DDR2</source>
        <translation>SPD DDR2</translation>
    </message>
    <message>
        <source>SPD DDR3</source>
        <translation>SPD DDR3</translation>
    </message>
    <message>
        <source>SPD DDR4</source>
        <translation>SPD DDR4</translation>
    </message>
    <message>
        <source>USB bridge setup</source>
        <translation>настройки USB-моста</translation>
    </message>
    <message>
        <source>%1: CRC right</source>
        <translation>%1: CRC в порядке</translation>
    </message>
    <message>
        <source>%1: checksum right</source>
        <translation>%1: контрольная сумма в порядке</translation>
    </message>
    <message>
        <source>%1: CRCs right</source>
        <translation>%1: все CRC в порядке</translation>
    </message>
    <message>
        <source>%1: checksums right</source>
        <translation>%1: все контрольные суммы в порядке</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n CRCs wrong</source>
        <translation>
            <numerusform>%1: неверных CRC: %n</numerusform>
            <numerusform>%1: неверных CRC: %n</numerusform>
            <numerusform>%1: неверных CRC: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n checksums wrong</source>
        <translation>
            <numerusform>%1: неверных контрольных сумм: %n</numerusform>
            <numerusform>%1: неверных контрольных сумм: %n</numerusform>
            <numerusform>%1: неверных контрольных сумм: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: CRC wrong (holds %2, should be %3)</source>
        <translation>%1: CRC неверна (записано %2, должно быть %3)</translation>
    </message>
    <message>
        <source>%1: checksum wrong (holds %2, should be %3)</source>
        <translation>%1: контрольная сумма неверна (записано %2, должно быть %3)</translation>
    </message>
    <message>
        <source>%1: CRC of block %2 wrong (holds %3, should be %4)</source>
        <translation>%1: CRC блока %2 неверна (записано %3, должно быть %4)</translation>
    </message>
    <message>
        <source>%1: block %2 checksum wrong (holds %3, should be %4)</source>
        <translation>%1: контрольная сумма блока %2 неверна (записано %3, должно быть %4)</translation>
    </message>
    <message>
        <source>1 of them is a CRC byte.</source>
        <translation>Из них 1 — байт CRC.</translation>
    </message>
    <message>
        <source>1 of them is a checksum byte.</source>
        <translation>Из них 1 — байт контрольной суммы.</translation>
    </message>
    <message numerus="yes">
        <source>%n of them are CRC bytes.</source>
        <translation>
            <numerusform>Из них %n — байт CRC.</numerusform>
            <numerusform>Из них %n — байта CRC.</numerusform>
            <numerusform>Из них %n — байтов CRC.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of them are checksum bytes.</source>
        <translation>
            <numerusform>Из них %n — байт контрольной суммы.</numerusform>
            <numerusform>Из них %n — байта контрольной суммы.</numerusform>
            <numerusform>Из них %n — байтов контрольной суммы.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 of them holds CRC bytes.</source>
        <translation>Из них 1 содержит байты CRC.</translation>
    </message>
    <message>
        <source>1 of them holds checksum bytes.</source>
        <translation>Из них 1 содержит байты контрольной суммы.</translation>
    </message>
    <message numerus="yes">
        <source>%n of them hold CRC bytes.</source>
        <translation>
            <numerusform>Из них %n содержит байты CRC.</numerusform>
            <numerusform>Из них %n содержат байты CRC.</numerusform>
            <numerusform>Из них %n содержат байты CRC.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of them hold checksum bytes.</source>
        <translation>
            <numerusform>Из них %n содержит байты контрольной суммы.</numerusform>
            <numerusform>Из них %n содержат байты контрольной суммы.</numerusform>
            <numerusform>Из них %n содержат байты контрольной суммы.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TCommandLineTexts</name>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Показывает эту справку и завершает работу.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Показывает версию и завершает работу.</translation>
    </message>
    <message>
        <source>Compares LEFT and RIGHT without a window: one line per differing byte (address, left, right, in hex), then a summary. Exit status 0 when they are the same, 1 when they differ, 2 on trouble.</source>
        <translation>Сравнивает LEFT и RIGHT без окна: по строке на каждый различающийся байт (адрес, левый, правый, в шестнадцатеричном виде), затем итог. Код завершения 0, если файлы одинаковы, 1, если различаются, 2 при ошибке.</translation>
    </message>
    <message>
        <source>With --diff: compares 16-bit words (high byte first) instead of bytes.</source>
        <translation>Вместе с --diff: сравнивает 16-битные слова (старший байт первым) вместо байтов.</translation>
    </message>
    <message>
        <source>With --diff: how the comparison is written: text (the default), csv (one row per differing cell, for a spreadsheet) or html (a page to print or attach, the differing cells marked).</source>
        <translation>Вместе с --diff: в каком виде выводится сравнение: text (по умолчанию), csv (по строке на каждую различающуюся ячейку, для электронной таблицы) или html (страница для печати или вложения, различающиеся ячейки выделены).</translation>
    </message>
    <message>
        <source>Shows two dumps of serial EEPROM and flash chips (16 bytes to 16 MiB) side by side and marks where they differ.
Dumps are raw binary (*.bin), Intel HEX, Motorola S-record or hex-dump text (as hexdump -C or xxd write it).</source>
        <translation>Показывает рядом два дампа микросхем последовательной EEPROM и флеш-памяти (от 16 байт до 16 МиБ) и отмечает, где они различаются.
Дампы — двоичные файлы (*.bin), файлы Intel HEX, Motorola S-record или шестнадцатеричный дамп в тексте (как его пишут hexdump -C и xxd).</translation>
    </message>
    <message>
        <source>The dump to open on side 1.</source>
        <translation>Дамп, открываемый на стороне 1.</translation>
    </message>
    <message>
        <source>The dump to open on side 2.</source>
        <translation>Дамп, открываемый на стороне 2.</translation>
    </message>
    <message>
        <source>Example: %1 --diff good.hex bad.bin &gt; differences.txt</source>
        <translation>Пример: %1 --diff good.hex bad.bin &gt; differences.txt</translation>
    </message>
    <message>
        <source>Prints what LEFT (and RIGHT) hold field by field without a window: SPD, EDID, USB bridge setup or flash descriptor, each field&apos;s name, value and bytes; for two files, then the fields that differ side by side. Exit status 0, 1 when two files&apos; fields differ, 2 on trouble.</source>
        <translation>Выводит содержимое LEFT (и RIGHT) по полям без окна: SPD, EDID, настройки USB-моста или дескриптор флеш-памяти, у каждого поля имя, значение и байты; для двух файлов затем рядом поля, которые различаются. Код возврата 0, 1, если поля двух файлов различаются, 2 при ошибке.</translation>
    </message>
</context>
<context>
    <name>TDifferenceListTexts</name>
    <message>
        <source>First</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Длина</translation>
    </message>
    <message>
        <source>Side 1</source>
        <translation>Сторона 1</translation>
    </message>
    <message>
        <source>Side 2</source>
        <translation>Сторона 2</translation>
    </message>
    <message>
        <source>Differing bytes in the range</source>
        <translation>Различающихся байт в участке</translation>
    </message>
    <message>
        <source>Differing words in the range</source>
        <translation>Различающихся слов в участке</translation>
    </message>
    <message>
        <source>Hide the list of differences (Ctrl+D)</source>
        <translation>Скрыть список различий (Ctrl+D)</translation>
    </message>
    <message>
        <source>Hide the list of differences</source>
        <translation>Скрыть список различий</translation>
    </message>
    <message>
        <source>Save differences...</source>
        <translation>Сохранить различия...</translation>
    </message>
    <message>
        <source>Save the differences as text, CSV or HTML (Ctrl+Shift+D)</source>
        <translation>Сохранить различия как текст, CSV или HTML (Ctrl+Shift+D)</translation>
    </message>
    <message>
        <source>Open a dump on each side to list their differences.</source>
        <translation>Откройте дамп на каждой стороне, чтобы увидеть их различия.</translation>
    </message>
    <message>
        <source>No differences.</source>
        <translation>Различий нет.</translation>
    </message>
    <message>
        <source>1 differing range</source>
        <translation>Участков с различиями: 1</translation>
    </message>
    <message numerus="yes">
        <source>%n differing ranges</source>
        <translation>
            <numerusform>Участков с различиями: %n</numerusform>
            <numerusform>Участков с различиями: %n</numerusform>
            <numerusform>Участков с различиями: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Show list of differences</source>
        <translation>Показать список различий</translation>
    </message>
    <message>
        <source>Save differences</source>
        <translation>Сохранить различия</translation>
    </message>
</context>
<context>
    <name>TDifferenceTexts</name>
    <message>
        <source>in 1 row</source>
        <translation>в 1 строке</translation>
    </message>
    <message numerus="yes">
        <source>in %n rows</source>
        <translation>
            <numerusform>в %n строке</numerusform>
            <numerusform>в %n строках</numerusform>
            <numerusform>в %n строках</numerusform>
        </translation>
    </message>
    <message>
        <source>Open a dump on each side to compare them.</source>
        <translation>Откройте дамп на каждой стороне, чтобы сравнить их.</translation>
    </message>
    <message>
        <source>Open a dump on the left side to compare.</source>
        <translation>Откройте дамп на левой стороне, чтобы сравнить.</translation>
    </message>
    <message>
        <source>Open a dump on the right side to compare.</source>
        <translation>Откройте дамп на правой стороне, чтобы сравнить.</translation>
    </message>
    <message>
        <source>The loaded data are identical.</source>
        <translation>Загруженные данные совпадают.</translation>
    </message>
    <message>
        <source>1 byte differs %1.</source>
        <translation>Различается 1 байт %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes differ %1.</source>
        <translation>
            <numerusform>Различается %n байт %1.</numerusform>
            <numerusform>Различаются %n байта %1.</numerusform>
            <numerusform>Различаются %n байт %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 word differs %1.</source>
        <translation>Различается 1 слово %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n words differ %1.</source>
        <translation>
            <numerusform>Различается %n слово %1.</numerusform>
            <numerusform>Различаются %n слова %1.</numerusform>
            <numerusform>Различаются %n слов %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TDumpFileTexts</name>
    <message>
        <source>Dumps and load files (%1)</source>
        <translation>Дампы и файлы загрузки (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Cannot open %1: line %2: %3.
Side %4 is unchanged.</source>
        <translation>Не удалось открыть %1: строка %2: %3.
Сторона %4 не изменилась.</translation>
    </message>
    <message>
        <source>Cannot open %1: %2.
Side %3 is unchanged.</source>
        <translation>Не удалось открыть %1: %2.
Сторона %3 не изменилась.</translation>
    </message>
    <message>
        <source>%1 does not give 1 byte below its highest address: it was filled with FF.</source>
        <translation>В %1 нет 1 байта ниже его наибольшего адреса: он заполнен значением FF.</translation>
    </message>
    <message numerus="yes">
        <source>%1 does not give %n bytes below its highest address: they were filled with FF.</source>
        <translation>
            <numerusform>В %1 нет %n байта ниже его наибольшего адреса: они заполнены значением FF.</numerusform>
            <numerusform>В %1 нет %n байтов ниже его наибольшего адреса: они заполнены значением FF.</numerusform>
            <numerusform>В %1 нет %n байтов ниже его наибольшего адреса: они заполнены значением FF.</numerusform>
        </translation>
    </message>
    <message>
        <source>The data of %1 start at address %2: the first cell shows that address&apos;s byte, and a save as a load file keeps the addresses.</source>
        <translation>Данные %1 начинаются с адреса %2: в первой ячейке байт этого адреса, а при сохранении в файл загрузки адреса сохраняются.</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.
Nothing was written; a file already there is unchanged.</source>
        <translation>Не удалось сохранить %1: %2.
Ничего не записано; уже существующий файл не изменён.</translation>
    </message>
    <message>
        <source>%1 holds no hex dump nor load file: it was opened as raw bytes, the bytes of its text.</source>
        <translation>%1 не содержит ни hex-дампа, ни файла загрузки: он открыт как двоичные данные, байты его текста.</translation>
    </message>
    <message>
        <source>%1: line %2, before its hex dump and not part of it, was passed over.</source>
        <translation>%1: строка %2 перед hex-дампом не относится к нему и пропущена.</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n lines before its hex dump, not part of it, were passed over: lines %2.</source>
        <translation>
            <numerusform>%1: %n строка перед hex-дампом не относится к нему и пропущена: строки %2.</numerusform>
            <numerusform>%1: %n строки перед hex-дампом не относятся к нему и пропущены: строки %2.</numerusform>
            <numerusform>%1: %n строк перед hex-дампом не относятся к нему и пропущены: строки %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>Hex dump text</source>
        <translation>Текстовый шестнадцатеричный дамп</translation>
    </message>
</context>
<context>
    <name>TFaultTexts</name>
    <message>
        <source>no end record (S7, S8 or S9) nor a closing count record (S5 or S6): the file may be incomplete</source>
        <translation>нет ни завершающей записи (S7, S8 или S9), ни замыкающей записи счётчика (S5 или S6): файл, возможно, неполный</translation>
    </message>
    <message>
        <source>its name calls for an Intel HEX file, but it holds no Intel HEX records</source>
        <translation>по имени это файл Intel HEX, но в нём нет записей Intel HEX</translation>
    </message>
    <message>
        <source>its name calls for an S-record file, but it holds no S-records</source>
        <translation>по имени это файл S-record, но в нём нет S-записей</translation>
    </message>
    <message>
        <source>not a line of a hex dump</source>
        <translation>это не строка шестнадцатеричного дампа</translation>
    </message>
    <message>
        <source>the address %1 skips the bytes from %2 on</source>
        <translation>адрес %1 пропускает байты начиная с %2</translation>
    </message>
    <message>
        <source>the address %1 goes back: the bytes due are those of %2</source>
        <translation>адрес %1 идёт назад: ожидались байты с адреса %2</translation>
    </message>
    <message>
        <source>the &apos;*&apos; repeats lines of %1 bytes from %2, but the next address %3 is not a whole number of them on</source>
        <translation>«*» повторяет строки по %1 байт с адреса %2, но следующий адрес %3 не отстоит на целое число таких строк</translation>
    </message>
    <message>
        <source>a &apos;*&apos; line with no address after it to say how far it repeats</source>
        <translation>строка «*» без адреса после неё, который сказал бы, докуда она повторяется</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Это не обычный файл</translation>
    </message>
    <message>
        <source>A load file of more than %1 MiB holds no dump of a chip of at most %2 bytes</source>
        <translation>Файл загрузки больше %1 МиБ не может содержать дамп микросхемы объёмом не более %2 байт</translation>
    </message>
    <message>
        <source>it holds %1 bytes, more than the largest dump, %2 bytes</source>
        <translation>в нём %1 байт, больше самого большого дампа (%2 байт)</translation>
    </message>
    <message>
        <source>its data span %1 bytes from address %2 on, more than the largest dump, %3 bytes</source>
        <translation>его данные занимают %1 байт начиная с адреса %2, больше самого большого дампа (%3 байт)</translation>
    </message>
    <message>
        <source>data at address %1, past the 32-bit addresses a load file holds</source>
        <translation>данные по адресу %1, за пределами 32-битных адресов файла загрузки</translation>
    </message>
    <message>
        <source>not an Intel HEX record</source>
        <translation>это не запись Intel HEX</translation>
    </message>
    <message>
        <source>not an S-record</source>
        <translation>это не запись S-record</translation>
    </message>
    <message>
        <source>malformed record: an odd number of hex digits</source>
        <translation>неверная запись: нечётное число шестнадцатеричных цифр</translation>
    </message>
    <message>
        <source>malformed record: its length does not match its byte count</source>
        <translation>неверная запись: её длина не совпадает с указанным в ней числом байтов</translation>
    </message>
    <message>
        <source>malformed record: an address record holds 2 bytes</source>
        <translation>неверная запись: в записи адреса должно быть 2 байта</translation>
    </message>
    <message>
        <source>unknown record type %1</source>
        <translation>неизвестный тип записи %1</translation>
    </message>
    <message>
        <source>malformed record: too short for its address</source>
        <translation>неверная запись: слишком короткая для своего адреса</translation>
    </message>
    <message>
        <source>bad checksum %1, the record&apos;s bytes give %2</source>
        <translation>неверная контрольная сумма %1, по байтам записи выходит %2</translation>
    </message>
    <message>
        <source>address %1 already holds %2 from line %3, this record gives it %4</source>
        <translation>адрес %1 уже содержит %2 из строки %3, а эта запись даёт ему %4</translation>
    </message>
    <message>
        <source>a record after the end record of line %1</source>
        <translation>запись после записи конца в строке %1</translation>
    </message>
    <message>
        <source>no end record (:00000001FF): the file may be incomplete</source>
        <translation>нет записи конца (:00000001FF): файл может быть неполным</translation>
    </message>
    <message>
        <source>the record count says %1 data records, the file has %2 before it</source>
        <translation>запись счётчика называет число записей данных %1, а в файле перед ней их %2</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>неизвестная ошибка</translation>
    </message>
    <message>
        <source>XX stands for a byte the tool could not read: the dump is incomplete</source>
        <translation>XX стоит на месте байта, который программа не смогла прочитать: дамп неполон</translation>
    </message>
    <message>
        <source>the bytes&apos; text shows each group&apos;s bytes in the other order than on line %1, so the order of the bytes cannot be told</source>
        <translation>текст байтов показывает байты каждой группы в другом порядке, чем в строке %1, поэтому порядок байтов определить нельзя</translation>
    </message>
    <message>
        <source>the row stops short of a whole one: the listing may have been cut, and bytes lost</source>
        <translation>строка обрывается, не дойдя до конца: листинг, возможно, обрезан, и байты потеряны</translation>
    </message>
    <message>
        <source>the array&apos;s length says %1 bytes, its values give %2</source>
        <translation>длина массива указана как %1 байт, а значений в нём %2</translation>
    </message>
    <message>
        <source>the word of register %1 does not overlap the next as the words of a memory do (i2cdump&apos;s word mode)</source>
        <translation>слово регистра %1 не перекрывается со следующим, как слова памяти (режим слов i2cdump)</translation>
    </message>
</context>
<context>
    <name>TFileWatch</name>
    <message>
        <source>%1 changed on disk. Reload side %2?</source>
        <translation>Файл %1 изменился на диске. Загрузить сторону %2 заново?</translation>
    </message>
    <message>
        <source>The changes on side %1 that were not saved would be lost.</source>
        <translation>Несохранённые изменения на стороне %1 будут потеряны.</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Загрузить заново</translation>
    </message>
    <message>
        <source>&amp;Keep</source>
        <translation>&amp;Оставить</translation>
    </message>
    <message>
        <source>%1 is no longer on disk. Side %2 keeps its data.</source>
        <translation>Файла %1 больше нет на диске. Данные на стороне %2 остаются.</translation>
    </message>
</context>
<context>
    <name>TFindBar</name>
    <message>
        <source>Go to:</source>
        <translation>Перейти к:</translation>
    </message>
    <message>
        <source>A byte address in hex: 1A2B, 0x1A2B or 1A2Bh. In the 16-bit view the word holding that byte is chosen.</source>
        <translation>Адрес байта в шестнадцатеричном виде: 1A2B, 0x1A2B или 1A2Bh. В 16-битном виде выбирается слово, в котором стоит этот байт.</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Найти:</translation>
    </message>
    <message>
        <source>Hex bytes, as 1F 2E, 1F2E, 0x1F or 1Fh; with Text ticked, ASCII text as typed, upper and lower case told apart.
Return or F3 finds the next match, Shift+F3 the one before.</source>
        <translation>Шестнадцатеричные байты: 1F 2E, 1F2E, 0x1F или 1Fh; с отметкой «Текст» — текст ASCII как набран, прописные и строчные буквы различаются.
Return или F3 находит следующее совпадение, Shift+F3 — предыдущее.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Find ASCII text rather than hex bytes</source>
        <translation>Искать текст ASCII, а не шестнадцатеричные байты</translation>
    </message>
    <message>
        <source>Side 1</source>
        <translation>Сторона 1</translation>
    </message>
    <message>
        <source>Side 2</source>
        <translation>Сторона 2</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Обе</translation>
    </message>
    <message>
        <source>The side searched; on both, the nearest match on either</source>
        <translation>Где искать; на обеих — ближайшее совпадение на любой из них</translation>
    </message>
    <message>
        <source>Close (Escape)</source>
        <translation>Закрыть (Escape)</translation>
    </message>
    <message>
        <source>Type an address in hex: 1A2B, 0x1A2B or 1A2Bh.</source>
        <translation>Введите адрес в шестнадцатеричном виде: 1A2B, 0x1A2B или 1A2Bh.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a hex address: write it as 1A2B, 0x1A2B or 1A2Bh.</source>
        <translation>«%1» — не шестнадцатеричный адрес: пишите его как 1A2B, 0x1A2B или 1A2Bh.</translation>
    </message>
    <message>
        <source>No dump is open: there is no address %1 to go to.</source>
        <translation>Ни один дамп не открыт: перейти к адресу %1 нельзя.</translation>
    </message>
    <message>
        <source>Address %1 is before the data: the first address is %2.</source>
        <translation>Адрес %1 стоит до данных: первый адрес — %2.</translation>
    </message>
    <message>
        <source>Address %1 is past the data: the last address is %2.</source>
        <translation>Адрес %1 за концом данных: последний — %2.</translation>
    </message>
    <message>
        <source>Type the text to find.</source>
        <translation>Введите текст для поиска.</translation>
    </message>
    <message>
        <source>Text is found as ASCII, and &quot;%1&quot; is no ASCII character.</source>
        <translation>Текст ищется в ASCII, а «%1» — не символ ASCII.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; at column %2 is no hex digit: write bytes as 1F 2E, 1F2E, 0x1F or 1Fh, or tick Text to find text.</source>
        <translation>«%1» в позиции %2 — не шестнадцатеричная цифра: пишите байты как 1F 2E, 1F2E, 0x1F или 1Fh либо отметьте «Текст», чтобы искать текст.</translation>
    </message>
    <message>
        <source>Byte %1, &quot;%2&quot;, has no hex digits.</source>
        <translation>В байте %1, «%2», нет шестнадцатеричных цифр.</translation>
    </message>
    <message>
        <source>Byte %1, &quot;%2&quot;, is too wide: a byte takes 2 hex digits.</source>
        <translation>Байт %1, «%2», слишком длинный: байт записывается 2 шестнадцатеричными цифрами.</translation>
    </message>
    <message>
        <source>Byte %1, &quot;%2&quot;, is too short: a byte takes 2 hex digits.</source>
        <translation>Байт %1, «%2», слишком короткий: байт записывается 2 шестнадцатеричными цифрами.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has an odd number of hex digits: a byte takes 2.</source>
        <translation>В «%1» нечётное число шестнадцатеричных цифр: байт записывается двумя.</translation>
    </message>
    <message>
        <source>Type the bytes to find in hex, as 1F 2E or 1F2E.</source>
        <translation>Введите искомые байты в шестнадцатеричном виде: 1F 2E или 1F2E.</translation>
    </message>
    <message>
        <source>Not found.</source>
        <translation>Не найдено.</translation>
    </message>
    <message>
        <source>Found at %1 on side %2.</source>
        <translation>Найдено по адресу %1 на стороне %2.</translation>
    </message>
    <message>
        <source>Found at byte %1, word %2, on side %3.</source>
        <translation>Найдено в байте %1 (слово %2) на стороне %3.</translation>
    </message>
    <message>
        <source>The search went on from the start.</source>
        <translation>Поиск продолжен с начала.</translation>
    </message>
    <message>
        <source>The search went on from the end.</source>
        <translation>Поиск продолжен с конца.</translation>
    </message>
    <message>
        <source>Go to address...</source>
        <translation>Перейти к адресу...</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Найти...</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Произошла непредвиденная ошибка.</translation>
    </message>
    <message>
        <source>, table cleared</source>
        <translation>, таблица очищена</translation>
    </message>
</context>
<context>
    <name>TReportFormatTexts</name>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>CSV</source>
        <translation>CSV</translation>
    </message>
    <message>
        <source>HTML</source>
        <translation>HTML</translation>
    </message>
</context>
<context>
    <name>TSideActions</name>
    <message>
        <source>Side %1 holds no data to paste into.</source>
        <translation>На стороне %1 нет данных, в которые можно вставить.</translation>
    </message>
    <message>
        <source>Side %1 holds no data at %2, where the paste would start.</source>
        <translation>На стороне %1 нет данных по адресу %2, с которого началась бы вставка.</translation>
    </message>
    <message numerus="yes">
        <source>The clipboard holds %n values, but from %1 to the end of its data side %2 has room for 1 byte only.</source>
        <translation>
            <numerusform>В буфере обмена %n значение, но от %1 до конца данных стороны %2 места хватает только для 1 байта.</numerusform>
            <numerusform>В буфере обмена %n значения, но от %1 до конца данных стороны %2 места хватает только для 1 байта.</numerusform>
            <numerusform>В буфере обмена %n значений, но от %1 до конца данных стороны %2 места хватает только для 1 байта.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The clipboard holds %n values, but from %1 to the end of its data side %2 has room for %3 bytes only.</source>
        <translation>
            <numerusform>В буфере обмена %n значение, но от %1 до конца данных стороны %2 места хватает только для %3 байт.</numerusform>
            <numerusform>В буфере обмена %n значения, но от %1 до конца данных стороны %2 места хватает только для %3 байт.</numerusform>
            <numerusform>В буфере обмена %n значений, но от %1 до конца данных стороны %2 места хватает только для %3 байт.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The clipboard holds %n values, but from %1 to the end of its data side %2 has room for 1 word only.</source>
        <translation>
            <numerusform>В буфере обмена %n значение, но от %1 до конца данных стороны %2 места хватает только для 1 слова.</numerusform>
            <numerusform>В буфере обмена %n значения, но от %1 до конца данных стороны %2 места хватает только для 1 слова.</numerusform>
            <numerusform>В буфере обмена %n значений, но от %1 до конца данных стороны %2 места хватает только для 1 слова.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The clipboard holds %n values, but from %1 to the end of its data side %2 has room for %3 words only.</source>
        <translation>
            <numerusform>В буфере обмена %n значение, но от %1 до конца данных стороны %2 места хватает только для %3 слов.</numerusform>
            <numerusform>В буфере обмена %n значения, но от %1 до конца данных стороны %2 места хватает только для %3 слов.</numerusform>
            <numerusform>В буфере обмена %n значений, но от %1 до конца данных стороны %2 места хватает только для %3 слов.</numerusform>
        </translation>
    </message>
    <message>
        <source>The clipboard holds a word, but %1 is the odd last byte of side %2, where a word does not fit: paste one byte, of 2 hex digits, there.</source>
        <translation>В буфере обмена слово, но %1 — последний нечётный байт стороны %2, и слово туда не помещается: вставьте туда один байт из 2 шестнадцатеричных цифр.</translation>
    </message>
    <message>
        <source>Cannot paste. %1
Side %2 is unchanged.</source>
        <translation>Вставить не удалось. %1
Сторона %2 не изменилась.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Swap byte pairs of side %1</source>
        <translation>Поменять местами байты в парах на стороне %1</translation>
    </message>
    <message>
        <source>Take values from side %1</source>
        <translation>Взять значения со стороны %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>TSideActionsTexts</name>
    <message>
        <source>The clipboard holds a hex dump of %1 bytes, an odd number, and the 16-bit view pastes whole words.</source>
        <translation>В буфере обмена шестнадцатеричный дамп из %1 байт, нечётного числа, а 16-битный вид вставляет только целые слова.</translation>
    </message>
    <message>
        <source>The clipboard holds a hex dump longer than any dump (%1 bytes): from line %2 on, it passes that many.</source>
        <translation>В буфере обмена шестнадцатеричный дамп длиннее любого дампа (%1 байт): начиная со строки %2, он превышает этот размер.</translation>
    </message>
    <message>
        <source>1 hex digit</source>
        <comment>what a value has</comment>
        <translation>1 шестнадцатеричная цифра</translation>
    </message>
    <message numerus="yes">
        <source>%n hex digits</source>
        <comment>what a value has</comment>
        <translation>
            <numerusform>%n шестнадцатеричная цифра</numerusform>
            <numerusform>%n шестнадцатеричные цифры</numerusform>
            <numerusform>%n шестнадцатеричных цифр</numerusform>
        </translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <comment>where in the clipboard text</comment>
        <translation>строка %1, столбец %2</translation>
    </message>
    <message>
        <source>the control character 0x%1</source>
        <comment>what stands in the clipboard text</comment>
        <translation>управляющий символ 0x%1</translation>
    </message>
    <message>
        <source>a byte takes 2 hex digits</source>
        <translation>байт записывается 2 шестнадцатеричными цифрами</translation>
    </message>
    <message>
        <source>a word takes 4 hex digits</source>
        <translation>слово записывается 4 шестнадцатеричными цифрами</translation>
    </message>
    <message>
        <source>The clipboard holds no hex values.</source>
        <translation>В буфере обмена нет шестнадцатеричных значений.</translation>
    </message>
    <message>
        <source>The clipboard text holds %1 at %2, which is not part of a hex value.
Values are hex digits separated by blanks, tabs, commas or line breaks, written as 1F, 0x1F or 1Fh.</source>
        <translation>В тексте из буфера обмена стоит %1 (%2), а это не часть шестнадцатеричного значения.
Значения — шестнадцатеричные цифры, разделённые пробелами, табуляциями, запятыми или переводами строк, в виде 1F, 0x1F или 1Fh.</translation>
    </message>
    <message>
        <source>Value %1 of the clipboard text, %2 at %3, has no hex digits.</source>
        <translation>В значении %1 из буфера обмена, %2 (%3), нет шестнадцатеричных цифр.</translation>
    </message>
    <message>
        <source>Value %1 of the clipboard text, %2 at %3, is too wide: it has %4, and %5.</source>
        <translation>Значение %1 из буфера обмена, %2 (%3), слишком длинное: в нём %4, а %5.</translation>
    </message>
    <message>
        <source>Value %1 of the clipboard text, %2 at %3, is too short: it has %4, and %5.</source>
        <translation>Значение %1 из буфера обмена, %2 (%3), слишком короткое: в нём %4, а %5.</translation>
    </message>
    <message>
        <source>The run of %1 %2 at %3 does not divide into values of %4 digits.</source>
        <translation>Цепочку цифр %2 (%3; в ней %1) нельзя разделить на значения по %4 цифры.</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Адрес: %1</translation>
    </message>
    <message>
        <source>(byte %1)</source>
        <translation>(байт %1)</translation>
    </message>
    <message>
        <source>(bytes %1-%2)</source>
        <translation>(байты %1-%2)</translation>
    </message>
    <message>
        <source>
Hex: %1
Decimal: %2
Binary: %3
</source>
        <translation>
Шестнадцатеричное: %1
Десятичное: %2
Двоичное: %3
</translation>
    </message>
    <message>
        <source>Character: %1</source>
        <translation>Символ: %1</translation>
    </message>
    <message>
        <source>Characters: %1</source>
        <translation>Символы: %1</translation>
    </message>
    <message>
        <source>
Side %1: %2</source>
        <translation>
Сторона %1: %2</translation>
    </message>
    <message>
        <source>Bytes %1-%2 as text:</source>
        <translation>Байты %1-%2 как текст:</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>нет данных</translation>
    </message>
    <message>
        <source>The sides look byte-swapped against each other: right-click a table, Swap byte pairs.</source>
        <translation>Похоже, что в одной стороне байты каждой пары переставлены относительно другой: щёлкните по таблице правой кнопкой, «Поменять местами байты в парах».</translation>
    </message>
    <message>
        <source>The clipboard holds a hex dump that cannot be pasted: on line %1, %2.</source>
        <translation>В буфере обмена шестнадцатеричный дамп, который нельзя вставить: строка %1 — %2.</translation>
    </message>
</context>
<context>
    <name>TSideFiles</name>
    <message>
        <source>Intel HEX</source>
        <translation>Intel HEX</translation>
    </message>
    <message>
        <source>Motorola S-record</source>
        <translation>Motorola S-record</translation>
    </message>
    <message>
        <source>hex-dump text</source>
        <translation>текстовый шестнадцатеричный дамп</translation>
    </message>
    <message>
        <source>raw binary</source>
        <translation>простой двоичный файл</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is %2, as side %3 read it. Saving it as %4 changes its format.
Save it as %4?</source>
        <translation>«%1» — это %2, так его прочитала сторона %3. Сохранение в виде «%4» изменит его формат.
Сохранить как «%4»?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; changed on disk since side %2 read or saved it.</source>
        <translation>«%1» изменился на диске с тех пор, как сторона %2 прочитала или сохранила его.</translation>
    </message>
    <message>
        <source>It holds %1 bytes, side %2 only %3: saving over it makes the file shorter. Save anyway?</source>
        <translation>В нём %1 байт, а на стороне %2 только %3: сохранение поверх него сделает файл короче. Всё равно сохранить?</translation>
    </message>
    <message>
        <source>Saving over it replaces what it holds now. Save anyway?</source>
        <translation>Сохранение поверх него заменит то, что в нём сейчас. Всё равно сохранить?</translation>
    </message>
    <message>
        <source>The file replaced was kept as &quot;%1&quot;.</source>
        <translation>Заменённый файл сохранён как «%1».</translation>
    </message>
    <message>
        <source>Cannot keep a backup of &quot;%1&quot; as &quot;%2&quot;: %3.
Nothing was saved; the file is unchanged.</source>
        <translation>Не удалось сохранить резервную копию «%1» как «%2»: %3.
Ничего не записано; файл не изменён.</translation>
    </message>
    <message>
        <source>Keep a backup of the file replaced</source>
        <translation>Сохранять резервную копию заменяемого файла</translation>
    </message>
    <message>
        <source>Side %1 holds no data: there is nothing to save.</source>
        <translation>На стороне %1 нет данных: сохранять нечего.</translation>
    </message>
    <message>
        <source>Side %1 has changes that were not saved.
Discard them?</source>
        <translation>На стороне %1 есть несохранённые изменения.
Отказаться от них?</translation>
    </message>
    <message>
        <source>Sides 1 and 2 have changes that were not saved.
Discard them?</source>
        <translation>На сторонах 1 и 2 есть несохранённые изменения.
Отказаться от них?</translation>
    </message>
</context>
<context>
    <name>TTextColumns</name>
    <message>
        <source>Show text column</source>
        <translation>Показывать текстовый столбец</translation>
    </message>
</context>
</TS>
