// Texts that whole runs print, shared by the Linux end-to-end tests and the
// Windows tests under wine (which compare the Shift_JIS output converted to
// UTF-8). Paths in messages use the platform's folder separator.
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#define E2E_SEP "\\"
#else
#define E2E_SEP "/"
#endif

namespace texts
{

inline const std::string PROMPT = "お名前は？: \n";

// The first-run offer of the desktop link, its hotkey and the end of that run:
// on Windows a shortcut to mipa.exe, on Linux a desktop entry for mipa.
#ifdef _WIN32
inline const std::string OFFER =
    "========== \"mipa\"のショートカットをデスクトップに作成しますか? ==========\n\n"
    "ショートカットのプロパティを変更することで、\n"
    "背景色、表示フォントサイズ、表示位置などを設定できます。\n"
    "これらの設定はショートカットから起動したときに使われます。\n\n"
    "作成しますか?(y/n): \n";
inline const std::string CREATED = "デスクトップに\"mipa\"というショートカットを作成しました。\n続"
                                   "けるにはEnterキーを押してください。";
inline const std::string HOTKEY_Q =
    "\n\n========== ホットキーを設定しますか? ==========\n\n"
    "「みぱ」の起動がキーボードだけで行えるようになります。\n"
    "作成されたデスクトップの\"mipa\"のショートカットは削除しないで下さい。\n\n"
    "ホットキーを設定しますか?(y/n): \n";
#else
inline const std::string OFFER =
    "========== \"mipa\"のデスクトップエントリをデスクトップに作成しますか? ==========\n\n"
    "デスクトップエントリ\"mipa.desktop\"から起動すると、\n"
    "「みぱ」が端末の中で始まります。\n"
    "背景色、表示フォントサイズなどは端末の設定で変更できます。\n\n"
    "作成しますか?(y/n): \n";
inline const std::string CREATED = "デスクトップに\"mipa.desktop\"というデスクトップエントリを作"
                                   "成しました。\n続けるにはEnterキーを押してください。";
inline const std::string HOTKEY_Q =
    "\n\n========== ホットキーを設定しますか? ==========\n\n"
    "「みぱ」の起動がキーボードだけで行えるようになります。\n"
    "作成されたデスクトップの\"mipa.desktop\"は削除しないで下さい。\n\n"
    "ホットキーを設定しますか?(y/n): \n";
#endif
inline const std::string LETTER_Q =
    "\nホットキーに使用するキーを設定します。\n"
    "\"Alt\"キーと\"Ctrl\"キーと\"ここで設定するキー\"を同時に押すと「みぱ」が起動します。\n"
    "アルファベットキーを指定してください。(a-z): ";
inline const std::string LETTER_AGAIN = "(A-Z)のキーを指定してください。(a-z): ";
#ifdef _WIN32
inline const std::string LINK_END =
    "\n========== プログラムを終了します。 ==========\n"
    "次回からの起動には、ショートカットもしくはホットキーをご使用ください。\n\n"
    "終了するにはEnterキーを押してください。";
inline const std::string START_OVER =
    "その場合には、デスクトップの\"mipa\"をいったん削除して、\n"
    "もう一度\"mipa.exe\"を起動して、他のホットキーを設定して下さい。\n";
#else
inline const std::string LINK_END =
    "\n========== プログラムを終了します。 ==========\n"
    "次回からの起動には、デスクトップエントリもしくはホットキーをご使用ください。\n\n"
    "終了するにはEnterキーを押してください。";
inline const std::string START_OVER =
    "その場合には、デスクトップの\"mipa.desktop\"をいったん削除して、\n"
    "もう一度\"mipa\"を起動して、他のホットキーを設定して下さい。\n";
#endif

inline std::string hotkey_set(char letter)
{
    return std::string("\nホットキーを\"Alt+Ctrl+") + letter + "\"に設定しました。\n" +
           "(大文字にするために\"Shift\"キーを押す必要はありません。)\n"
           "押したキーが他のソフトウェアに先に渡り「みぱ」が起動しないことがあります。\n" +
           START_OVER;
}

// The name "@": the font of the program's own plotting settings.
#ifdef _WIN32
inline const std::string PLOT_RESET_Q = "gnuplotのグラフの表示フォントを\"MS ゴシック\"にして、\n"
                                        "グラフの表示サイズを1024x768に設定しますか(y/n): \n";
#else
inline const std::string PLOT_RESET_Q = "gnuplotのグラフの表示フォントを\"IPAGothic\"にして、\n"
                                        "グラフの表示サイズを1024x768に設定しますか(y/n): \n";
#endif
inline const std::string PLOT_RESET_YES = "次回のmipaの通常起動時に設定されます。\n\n";
inline const std::string PLOT_RESET_NO = "gnuplotの設定はそのままです。\n\n";

// A learner's settings file as messages name it.
inline const std::string SETTINGS_SHOWN = "\"dat" E2E_SEP "taro" E2E_SEP "taro.txt\"";

// A settings file's content and the message its reading ends with (the
// press-Enter text follows).
struct SettingsFault {
    const char *file;
    std::string message;
};

inline std::vector<SettingsFault> settings_faults()
{
    const std::string P = SETTINGS_SHOWN;
    return {
        {"", P + "から「級」の行が読み込めません。\n"},
        {"x\n", P + "から「級」が読み込めません。\n"},
        {"-1\n", P + "で「級」は-1ではなく0-9にしてください。\n"},
        {"12 # grade\n", P + "で「級」は12ではなく0-9にしてください。\n"},
        {"5\n", P + "から「見取り算目標時間」の行が読み込めません。\n"},
        {"5\nabc\n", P + "から「見取り算目標時間」が読み込めません。\n"},
        {"5\n0.09\n", P + "で「見取り算目標時間」は0.1ではなく0.1-60.0[分]にしてください。\n"},
        {"5\n10\n", P + "から「掛算目標時間」の行が読み込めません。\n"},
        {"5\n10\n#\n", P + "から「掛算目標時間」が読み込めません。\n"},
        {"5\n10\n60.5\n", P + "で「掛算目標時間」は60.5ではなく0.1-60.0[分]にしてください。\n"},
        {"5\n10\n10\n", P + "から「割算目標時間」の行が読み込めません。\n"},
        {"5\n10\n10\nnan\n", P + "から「割算目標時間」が読み込めません。\n"},
        {"5\n10\n10\n0\n", P + "で「割算目標時間」は0.0ではなく0.1-60.0[分]にしてください。\n"},
    };
}

// The new-learner dialogue.
inline const std::string NEW_ASK = "\"taro\"さん用のユーザファイルがありませんので作成します。\n"
                                   "作成しますか(y/n): \n";
inline const std::string NEW_KJ =
    "級を設定して練習しますか(k), \n条件を詳細に設定して練習しますか(j) (k/j): \n";
inline const std::string NEW_GRADE_Q = "設定する級の値を入力してください。(3-9): ";
inline const std::string NEW_CREATED =
    "\n\"taro\" さん用のユーザファイルを作成しました。\n\nプログラムを終了します。\n"
    "終了するにはEnterキーを押してください。";

// The end of a drill without graphs: times, judgement, closing.
inline const std::string DRILL_ALL_RIGHT_TAIL =
    "\n1問あたり:   4.17秒 で解きました。\n"
    "全問:       83.46秒,   1.39分 で解きました。\n全問正解です。\n\n"
    "プログラムを終了します。\n終了するにはEnterキーを押してください";

// A display-only run of grade 5 見取り算 without any record.
inline const std::string DISPLAY_5M_NO_RECORD =
    "5級の見取り算\n1項目の数の最大値は     9999 です。\n"
    "2項目以降の数の最大値は 9999 です。\n演算は                「+-」です。\n"
    "問題数は                10 問です。\n項数は                  10 項です。\n\n"
    "\"taro\"さんはこの設定で一度も練習していないので表示できません。\n\n"
    "プログラムを終了します。\n終了するにはEnterキーを押してください。";
inline const std::string DISPLAY_NO_LINE_YET =
    "現在の練習回数は0回です。\nグラフ表示は1回練習以降に行われます。\n\n"
    "プログラムを終了します。\n終了するにはEnterキーを押してください。";

} // namespace texts
