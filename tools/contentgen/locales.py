"""UI strings for every language the app ships.

Rich text: <b>..</b> for bold, <link="url">..</link> for links and
<color=#RRGGBB>..</color> for coloured spans. "{0}" is filled in by the app.
"""

INDEX = {
    "default": "en",
    "locales": [
        {"code": "en", "name": "English"},
        {"code": "ru", "name": "Русский"},
        {"code": "es", "name": "Español"},
        {"code": "pt-BR", "name": "Português (Brasil)"},
        {"code": "de", "name": "Deutsch"},
    ],
}

LINK = '<link="https://addonshelf.example/privacy"><color=#F2B33D>addonshelf.example/privacy</color></link>'
MAIL = '<link="mailto:support@addonshelf.example"><color=#F2B33D>support@addonshelf.example</color></link>'

# (lowest, highest, tested) per mod, in catalogue order.
VERSIONS = [
    ("1.20.0", "1.21.50", "1.21.40"),
    ("1.20.10", "1.21.60", "1.21.50"),
    ("1.20.30", "1.21.50", "1.21.44"),
    ("1.20.0", "1.21.70", "1.21.62"),
    ("1.20.40", "1.21.60", "1.21.51"),
    ("1.20.0", "1.21.44", "1.21.30"),
    ("1.20.60", "1.21.70", "1.21.62"),
    ("1.20.0", "1.21.60", "1.21.50"),
    ("1.20.10", "1.21.70", "1.21.60"),
    ("1.20.0", "1.21.50", "1.21.41"),
    ("1.20.50", "1.21.60", "1.21.50"),
    ("1.20.20", "1.21.70", "1.21.62"),
]

VERSION_LINE = {
    "en": "Minecraft Bedrock {lo} \u2013 {hi}\nTested on {t}",
    "ru": "Minecraft Bedrock {lo} \u2013 {hi}\nПроверено на {t}",
    "es": "Minecraft Bedrock {lo} \u2013 {hi}\nProbado en {t}",
    "pt-BR": "Minecraft Bedrock {lo} \u2013 {hi}\nTestado na versão {t}",
    "de": "Minecraft Bedrock {lo} \u2013 {hi}\nGetestet mit {t}",
}

EN = {
    "app_name": "Addon Shelf",
    "loading_text": "Loading…",
    "menu_mods": "Mods",
    "menu_instructions": "How to install",
    "menu_privacy": "Privacy policy",
    "menu_settings": "Language",
    "menu_sound": "Sound",
    "menu_subtitle": "Add-ons for Minecraft",
    "mods_title": "Mods",
    "descr_install": "Install",
    "descr_versions": "Supported versions",
    "versions_title": "Supported versions",
    "watch_ad_title": "Watch a short ad?",
    "watch_ad_text": "A short ad keeps Addon Shelf free. Watch it to continue to the install screen.",
    "watch_ad_yes": "Watch ad",
    "watch_ad_no": "Not now",
    "install_title": "Install",
    "install_auto": "Install automatically",
    "install_auto_hint": "Opens the add-on in Minecraft, which imports it by itself.",
    "install_manual": "Save file",
    "install_manual_hint": "Saves the add-on to {0} to import yourself.",
    "install_policy": "Privacy policy",
    "install_back": "Back",
    "install_rate": "Rate us",
    "result_title": "Almost there!",
    "result_text_manual": "Open Minecraft and import “{0}” from {1}. Then activate it in your world settings.",
    "result_back_to_mods": "Back to mods",
    "saving_text": "Saving the add-on…",
    "help_title": "How to install",
    "help_text": (
        "<b>1. Install automatically</b>\n"
        "Open a mod, tap Install and choose Install automatically. Addon Shelf hands the file to Minecraft, "
        "which opens and imports it by itself. Wait for the “Successfully imported” message.\n\n"
        "<b>2. Or save the file</b>\n"
        "Choose Save file to put the add-on into your Downloads folder. Open the folder in your file manager, "
        "tap the .mcpack or .mcaddon file and open it with Minecraft. Minecraft imports it the same way.\n\n"
        "<b>3. Activate the add-on</b>\n"
        "In Minecraft, tap Play, then the pencil next to your world (or create a new world). Open Resource Packs "
        "or Behavior Packs, find the add-on under Available and tap Activate. Add-ons that change mobs or add "
        "blocks come with both kinds of pack: activate both.\n\n"
        "<b>Good to know</b>\n"
        "Changes to mobs apply to mobs that spawn after the add-on is active. If Minecraft says a pack needs a "
        "newer version, update the game from your app store first."
    ),
    "help_policy": "Privacy policy",
    "privacy_title": "Privacy policy",
    "privacy_text": (
        "Addon Shelf is a free catalogue of Minecraft add-ons. This policy explains what the app does with "
        "information about you.\n\n"
        "<b>No account</b>\n"
        "You can use the whole app without an account. We don't ask for your name, email address or any "
        "other personal details.\n\n"
        "<b>Settings stay on your device</b>\n"
        "Your language and sound settings are saved on your device only. Uninstalling the app removes them.\n\n"
        "<b>Advertising</b>\n"
        "The app is paid for by ads. Our advertising partners may use your device's advertising ID, your "
        "approximate location and information about the ads you see to show and measure ads. You can reset the "
        "advertising ID or turn off personalised ads in your device settings at any time.\n\n"
        "<b>Files</b>\n"
        "Add-ons are copied to Minecraft or to your Downloads folder only when you ask for it. The app doesn't "
        "read your other files.\n\n"
        "<b>Children</b>\n"
        "The app doesn't knowingly collect personal information from children.\n\n"
        "<b>Contact</b>\n"
        "The latest version of this policy is always at " + LINK + ". Questions? Write to us at " + MAIL + ".\n\n"
        "Addon Shelf is not an official Minecraft product and is not approved by or associated with Mojang or "
        "Microsoft."
    ),
    "privacy_accept": "Accept",
    "message_ok": "OK",
    "language_title": "Language",
    "file_saved": "“{0}” was saved to {1}. Open Minecraft and import it from that folder.",
    "msg_not_installed": "Minecraft is not installed on this device. Install it from the store, or choose Save file.",
    "msg_install_failed": "The add-on could not be installed. Please try again.",
    "msg_save_failed": "The add-on could not be saved. Check the free space and your download folder, then try again.",
    "msg_review_unavailable": "Rating isn't available here. You can rate Addon Shelf in the app store on your phone.",
    "msg_settings_not_saved": "Your settings could not be saved: {0}. They are kept for this session.",
    "result_road_title_installed": "Installed!",
    "result_road_pending": "Handing the add-on on…",
    "result_road_launcher": "The add-on went to {0}, which imports it into Minecraft. Once the import is done, activate the add-on in your world settings.",
    "result_road_opener": "The add-on went to the app your desktop opens this kind of file with, which may not be Minecraft. If Minecraft does not import it, go back and choose Save file.",
    "result_road_command": "The add-on went to {0}. If Minecraft does not import it, go back and choose Save file.",
    "result_road_game_folder": "Placed in Minecraft's folder {1}:\n{0}\nIn Minecraft, activate the packs in your world settings.{2}",
    "result_road_game_folder_kept": "Already there at this version or newer:\n{0}",
    "result_road_already_installed": "Already in Minecraft's folder {1} at this version or newer, so nothing was changed:\n{0}{2}",
    "result_road_open_folder": "Open folder",
    "install_fail_program_missing": "{0} could not be started. Choose Save file to import the add-on yourself.",
    "install_fail_program_exited": "{0} stopped with status {1}, so the add-on may be missing. Choose Save file to import it yourself.",
    "install_fail_program_killed": "{0} was stopped by signal {1}, so the add-on may be missing. Choose Save file to import it yourself.",
    "install_fail_damaged": "The add-on file is damaged or holds no pack, so nothing was installed. Choose Save file to try it in Minecraft.",
    "install_fail_no_space": "Not enough free space in {0}. Free some space on that disk, then try again.",
    "install_fail_not_writable": "Minecraft's folder {0} cannot be written to. Choose Save file to import the add-on yourself.",
    "install_fail_other": "The add-on could not be installed. Choose Save file to import it yourself.",
    "ad_test_badge": "Test ad",
    "ad_close": "Close",
    "ad_continue": "Continue to app",
    "ad_reward_in": "Reward in {0} s",
    "ad_reward_earned": "Reward earned!",
    "ad_sponsored": "Sponsored",
    "saving_no_answer": "The installer did not answer, so Addon Shelf stopped waiting. Look in {0}: if the file is not there, try again.",
    "refusal_damaged": "This add-on's file is damaged; reinstall Addon Shelf. Nothing was saved or installed.",
    "refusal_folder_missing": "The folder {0} does not exist and could not be created. Nothing was saved.",
    "refusal_disk_full": "The disk that holds {0} is full. Free some space, then try again.",
    "refusal_read_only": "Addon Shelf may not write to {0}: the folder is read-only. Nothing was saved.",
    "refusal_plugin_failed": "The installer plugin failed while saving the add-on. Nothing was saved. Please try again.",
    "refusal_plugin_check_failed": "Addon Shelf could not check whether Minecraft is installed: the installer plugin failed. Try again, or save the file instead.",
    # What the game-folder install placed, in words.
    "result_road_not_placed": "Not placed, as Minecraft has no folder for it:\n{0}",
    "result_kind_behavior": "behavior pack",
    "result_kind_resources": "resource pack",
    "result_kind_skins": "skin pack",
    "result_kind_world": "world",
    "result_kind_template": "world template",
}

RU = {
    "app_name": "Addon Shelf",
    "loading_text": "Загрузка…",
    "menu_mods": "Моды",
    "menu_instructions": "Как установить",
    "menu_privacy": "Политика конфиденциальности",
    "menu_settings": "Язык",
    "menu_sound": "Звук",
    "menu_subtitle": "Дополнения для Minecraft",
    "mods_title": "Моды",
    "descr_install": "Установить",
    "descr_versions": "Поддерживаемые версии",
    "versions_title": "Поддерживаемые версии",
    "watch_ad_title": "Посмотреть короткую рекламу?",
    "watch_ad_text": "Короткая реклама помогает Addon Shelf оставаться бесплатным. Посмотрите её, чтобы перейти к установке.",
    "watch_ad_yes": "Смотреть",
    "watch_ad_no": "Не сейчас",
    "install_title": "Установка",
    "install_auto": "Установить автоматически",
    "install_auto_hint": "Открывает дополнение в Minecraft, и игра импортирует его сама.",
    "install_manual": "Сохранить файл",
    "install_manual_hint": "Сохранит дополнение в {0}, чтобы вы импортировали его сами.",
    "install_policy": "Политика конфиденциальности",
    "install_back": "Назад",
    "install_rate": "Оцените нас",
    "result_title": "Почти готово!",
    "result_text_manual": "Откройте Minecraft и импортируйте «{0}» из {1}. Затем включите его в настройках мира.",
    "result_back_to_mods": "К списку модов",
    "saving_text": "Сохраняем дополнение…",
    "help_title": "Как установить",
    "help_text": (
        "<b>1. Автоматическая установка</b>\n"
        "Откройте мод, нажмите «Установить» и выберите «Установить автоматически». Addon Shelf передаст файл "
        "в Minecraft — игра откроется и сама импортирует дополнение. Дождитесь сообщения об успешном импорте.\n\n"
        "<b>2. Или сохраните файл</b>\n"
        "Выберите «Сохранить файл», чтобы поместить дополнение в папку «Загрузки». Откройте папку в файловом "
        "менеджере, нажмите на файл .mcpack или .mcaddon и откройте его с помощью Minecraft. Игра импортирует "
        "его так же.\n\n"
        "<b>3. Включите дополнение</b>\n"
        "В Minecraft нажмите «Играть», затем значок карандаша рядом с миром (или создайте новый мир). Откройте "
        "«Наборы ресурсов» или «Наборы параметров поведения», найдите дополнение в разделе «Доступные» и нажмите "
        "«Активировать». У дополнений, которые меняют мобов или добавляют блоки, есть наборы обоих типов — "
        "включите оба.\n\n"
        "<b>Полезно знать</b>\n"
        "Изменения мобов действуют на тех мобов, которые появились после включения дополнения. Если Minecraft "
        "сообщает, что набору нужна более новая версия, сначала обновите игру в магазине приложений."
    ),
    "help_policy": "Политика конфиденциальности",
    "privacy_title": "Политика конфиденциальности",
    "privacy_text": (
        "Addon Shelf — бесплатный каталог дополнений для Minecraft. Здесь рассказано, что приложение делает "
        "с информацией о вас.\n\n"
        "<b>Без аккаунта</b>\n"
        "Всеми функциями приложения можно пользоваться без аккаунта. Мы не спрашиваем ваше имя, адрес "
        "электронной почты или другие личные данные.\n\n"
        "<b>Настройки хранятся на устройстве</b>\n"
        "Выбранный язык и настройка звука сохраняются только на вашем устройстве. При удалении приложения они "
        "тоже удаляются.\n\n"
        "<b>Реклама</b>\n"
        "Приложение существует за счёт рекламы. Наши рекламные партнёры могут использовать рекламный "
        "идентификатор устройства, приблизительное местоположение и сведения о показанной рекламе, чтобы "
        "показывать объявления и оценивать их эффективность. Вы можете в любой момент сбросить рекламный "
        "идентификатор или отключить персонализированную рекламу в настройках устройства.\n\n"
        "<b>Файлы</b>\n"
        "Дополнения копируются в Minecraft или в папку «Загрузки» только по вашему запросу. Приложение не "
        "читает другие ваши файлы.\n\n"
        "<b>Дети</b>\n"
        "Приложение сознательно не собирает личные данные детей.\n\n"
        "<b>Контакты</b>\n"
        "Актуальная версия этой политики всегда доступна по адресу " + LINK + ". Есть вопросы? Напишите нам: "
        + MAIL + ".\n\n"
        "Addon Shelf не является официальным продуктом Minecraft, не одобрен компаниями Mojang и Microsoft "
        "и не связан с ними."
    ),
    "privacy_accept": "Принять",
    "message_ok": "ОК",
    "language_title": "Язык",
    "file_saved": "Файл «{0}» сохранён в {1}. Откройте Minecraft и импортируйте его из этой папки.",
    "msg_not_installed": "Minecraft не установлен на этом устройстве. Установите его из магазина или выберите «Сохранить файл».",
    "msg_install_failed": "Не удалось установить дополнение. Попробуйте ещё раз.",
    "msg_save_failed": "Не удалось сохранить дополнение. Проверьте свободное место и папку загрузок и попробуйте ещё раз.",
    "msg_review_unavailable": "Здесь оценить приложение нельзя. Оцените Addon Shelf в магазине приложений на телефоне.",
    "msg_settings_not_saved": "Не удалось сохранить настройки: {0}. До закрытия приложения они сохранятся.",
    "result_road_title_installed": "Установлено!",
    "result_road_pending": "Передаём дополнение…",
    "result_road_launcher": "Дополнение передано программе {0}, она импортирует его в Minecraft. Когда импорт завершится, включите дополнение в настройках мира.",
    "result_road_opener": "Дополнение передано приложению, которым ваш рабочий стол открывает такие файлы, и это может быть не Minecraft. Если Minecraft его не импортирует, вернитесь и выберите «Сохранить файл».",
    "result_road_command": "Дополнение передано программе {0}. Если Minecraft его не импортирует, вернитесь и выберите «Сохранить файл».",
    "result_road_game_folder": "Помещено в папку Minecraft {1}:\n{0}\nВ Minecraft включите паки в настройках мира.{2}",
    "result_road_game_folder_kept": "Уже было в этой или более новой версии:\n{0}",
    "result_road_already_installed": "Уже есть в папке Minecraft {1} в этой или более новой версии, ничего не изменено:\n{0}{2}",
    "result_road_open_folder": "Открыть папку",
    "install_fail_program_missing": "Не удалось запустить {0}. Выберите «Сохранить файл» и импортируйте дополнение сами.",
    "install_fail_program_exited": "{0} завершился с кодом {1}, дополнения может не быть в игре. Выберите «Сохранить файл» и импортируйте его сами.",
    "install_fail_program_killed": "{0} остановлен сигналом {1}, дополнения может не быть в игре. Выберите «Сохранить файл» и импортируйте его сами.",
    "install_fail_damaged": "Файл дополнения повреждён или не содержит пака, ничего не установлено. Выберите «Сохранить файл» и попробуйте в Minecraft.",
    "install_fail_no_space": "Недостаточно места в {0}. Освободите место на этом диске и попробуйте ещё раз.",
    "install_fail_not_writable": "В папку Minecraft {0} нельзя записывать. Выберите «Сохранить файл» и импортируйте дополнение сами.",
    "install_fail_other": "Не удалось установить дополнение. Выберите «Сохранить файл» и импортируйте его сами.",
    "ad_test_badge": "Тестовая реклама",
    "ad_close": "Закрыть",
    "ad_continue": "Перейти в приложение",
    "ad_reward_in": "Награда через {0} с",
    "ad_reward_earned": "Награда получена!",
    "ad_sponsored": "Реклама",
    "saving_no_answer": "Установщик не ответил, и Addon Shelf перестал ждать. Загляните в {0}: если файла там нет, попробуйте ещё раз.",
    "refusal_damaged": "Файл этого дополнения повреждён; переустановите Addon Shelf. Ничего не сохранено и не установлено.",
    "refusal_folder_missing": "Папки {0} нет, и создать её не удалось. Ничего не сохранено.",
    "refusal_disk_full": "Диск, на котором находится {0}, заполнен. Освободите место и попробуйте ещё раз.",
    "refusal_read_only": "Addon Shelf не может писать в {0}: папка доступна только для чтения. Ничего не сохранено.",
    "refusal_plugin_failed": "Плагин установки дал сбой при сохранении дополнения. Ничего не сохранено. Попробуйте ещё раз.",
    "refusal_plugin_check_failed": "Addon Shelf не смог проверить, установлен ли Minecraft: плагин установки дал сбой. Попробуйте ещё раз или сохраните файл.",
    # What the game-folder install placed, in words.
    "result_road_not_placed": "Не помещено, так как для этого в Minecraft нет папки:\n{0}",
    "result_kind_behavior": "пакет поведения",
    "result_kind_resources": "пакет ресурсов",
    "result_kind_skins": "пакет скинов",
    "result_kind_world": "мир",
    "result_kind_template": "шаблон мира",
}

ES = {
    "app_name": "Addon Shelf",
    "loading_text": "Cargando…",
    "menu_mods": "Complementos",
    "menu_instructions": "Cómo instalar",
    "menu_privacy": "Política de privacidad",
    "menu_settings": "Idioma",
    "menu_sound": "Sonido",
    "menu_subtitle": "Complementos para Minecraft",
    "mods_title": "Complementos",
    "descr_install": "Instalar",
    "descr_versions": "Versiones compatibles",
    "versions_title": "Versiones compatibles",
    "watch_ad_title": "¿Ver un anuncio corto?",
    "watch_ad_text": "Un anuncio corto mantiene Addon Shelf gratis. Míralo para continuar a la pantalla de instalación.",
    "watch_ad_yes": "Ver anuncio",
    "watch_ad_no": "Ahora no",
    "install_title": "Instalar",
    "install_auto": "Instalar automáticamente",
    "install_auto_hint": "Abre el complemento en Minecraft, que lo importa por sí solo.",
    "install_manual": "Guardar archivo",
    "install_manual_hint": "Guarda el complemento en {0} para que lo importes tú.",
    "install_policy": "Política de privacidad",
    "install_back": "Atrás",
    "install_rate": "Valóranos",
    "result_title": "¡Ya casi está!",
    "result_text_manual": "Abre Minecraft e importa «{0}» desde {1}. Después actívalo en los ajustes de tu mundo.",
    "result_back_to_mods": "Volver a los complementos",
    "saving_text": "Guardando el complemento…",
    "help_title": "Cómo instalar",
    "help_text": (
        "<b>1. Instalación automática</b>\n"
        "Abre un complemento, toca Instalar y elige Instalar automáticamente. Addon Shelf envía el archivo a "
        "Minecraft, que se abre y lo importa solo. Espera el mensaje de importación correcta.\n\n"
        "<b>2. O guarda el archivo</b>\n"
        "Elige Guardar archivo para dejar el complemento en tu carpeta de Descargas. Abre la carpeta con tu "
        "gestor de archivos, toca el archivo .mcpack o .mcaddon y ábrelo con Minecraft. Se importará igual.\n\n"
        "<b>3. Activa el complemento</b>\n"
        "En Minecraft, toca Jugar y luego el lápiz junto a tu mundo (o crea un mundo nuevo). Abre Paquetes de "
        "recursos o Paquetes de comportamiento, busca el complemento en Disponibles y toca Activar. Los "
        "complementos que cambian criaturas o añaden bloques traen los dos tipos de paquete: activa ambos.\n\n"
        "<b>Bueno saberlo</b>\n"
        "Los cambios en las criaturas se aplican a las que aparecen después de activar el complemento. Si "
        "Minecraft indica que un paquete necesita una versión más reciente, actualiza primero el juego desde tu "
        "tienda de aplicaciones."
    ),
    "help_policy": "Política de privacidad",
    "privacy_title": "Política de privacidad",
    "privacy_text": (
        "Addon Shelf es un catálogo gratuito de complementos para Minecraft. Esta política explica qué hace la "
        "aplicación con la información sobre ti.\n\n"
        "<b>Sin cuenta</b>\n"
        "Puedes usar toda la aplicación sin crear una cuenta. No te pedimos tu nombre, tu correo electrónico ni "
        "ningún otro dato personal.\n\n"
        "<b>Los ajustes se quedan en tu dispositivo</b>\n"
        "El idioma y el sonido que elijas se guardan solo en tu dispositivo. Si desinstalas la aplicación, se "
        "borran.\n\n"
        "<b>Publicidad</b>\n"
        "La aplicación se financia con anuncios. Nuestros socios publicitarios pueden usar el identificador de "
        "publicidad de tu dispositivo, tu ubicación aproximada y datos sobre los anuncios que ves para mostrarlos "
        "y medirlos. Puedes restablecer el identificador o desactivar los anuncios personalizados en los ajustes "
        "del dispositivo cuando quieras.\n\n"
        "<b>Archivos</b>\n"
        "Los complementos se copian a Minecraft o a tu carpeta de Descargas solo cuando tú lo pides. La "
        "aplicación no lee tus demás archivos.\n\n"
        "<b>Menores</b>\n"
        "La aplicación no recopila a sabiendas datos personales de menores.\n\n"
        "<b>Contacto</b>\n"
        "La versión más reciente de esta política está siempre en " + LINK + ". ¿Tienes preguntas? Escríbenos a "
        + MAIL + ".\n\n"
        "Addon Shelf no es un producto oficial de Minecraft, ni está aprobado por Mojang o Microsoft ni asociado "
        "con ellos."
    ),
    "privacy_accept": "Aceptar",
    "message_ok": "Aceptar",
    "language_title": "Idioma",
    "file_saved": "«{0}» se guardó en {1}. Abre Minecraft e impórtalo desde esa carpeta.",
    "msg_not_installed": "Minecraft no está instalado en este dispositivo. Instálalo desde la tienda o elige Guardar archivo.",
    "msg_install_failed": "No se pudo instalar el complemento. Inténtalo de nuevo.",
    "msg_save_failed": "No se pudo guardar el complemento. Revisa el espacio libre y tu carpeta de descargas e inténtalo de nuevo.",
    "msg_review_unavailable": "Aquí no se puede valorar la app. Puedes valorar Addon Shelf en la tienda de aplicaciones de tu teléfono.",
    "msg_settings_not_saved": "No se pudieron guardar tus ajustes: {0}. Se mantienen durante esta sesión.",
    "result_road_title_installed": "¡Instalado!",
    "result_road_pending": "Pasando el complemento…",
    "result_road_launcher": "El complemento se pasó a {0}, que lo importa en Minecraft. Cuando termine la importación, actívalo en los ajustes de tu mundo.",
    "result_road_opener": "El complemento se pasó a la aplicación con la que tu escritorio abre este tipo de archivo, que puede no ser Minecraft. Si Minecraft no lo importa, vuelve y elige Guardar archivo.",
    "result_road_command": "El complemento se pasó a {0}. Si Minecraft no lo importa, vuelve y elige Guardar archivo.",
    "result_road_game_folder": "Colocado en la carpeta de Minecraft {1}:\n{0}\nEn Minecraft, activa los paquetes en los ajustes de tu mundo.{2}",
    "result_road_game_folder_kept": "Ya estaba en esta versión o una más nueva:\n{0}",
    "result_road_already_installed": "Ya está en la carpeta de Minecraft {1} en esta versión o una más nueva, así que no se cambió nada:\n{0}{2}",
    "result_road_open_folder": "Abrir carpeta",
    "install_fail_program_missing": "No se pudo iniciar {0}. Elige Guardar archivo para importar el complemento tú mismo.",
    "install_fail_program_exited": "{0} terminó con el estado {1}; puede que falte el complemento. Elige Guardar archivo para importarlo tú mismo.",
    "install_fail_program_killed": "{0} fue detenido por la señal {1}; puede que falte el complemento. Elige Guardar archivo para importarlo tú mismo.",
    "install_fail_damaged": "El archivo está dañado o no contiene ningún paquete; no se instaló nada. Elige Guardar archivo para probarlo en Minecraft.",
    "install_fail_no_space": "No hay espacio libre suficiente en {0}. Libera espacio en ese disco e inténtalo de nuevo.",
    "install_fail_not_writable": "No se puede escribir en la carpeta de Minecraft {0}. Elige Guardar archivo para importar el complemento tú mismo.",
    "install_fail_other": "No se pudo instalar el complemento. Elige Guardar archivo para importarlo tú mismo.",
    "ad_test_badge": "Anuncio de prueba",
    "ad_close": "Cerrar",
    "ad_continue": "Continuar a la app",
    "ad_reward_in": "Recompensa en {0} s",
    "ad_reward_earned": "¡Recompensa obtenida!",
    "ad_sponsored": "Patrocinado",
    "saving_no_answer": "El instalador no respondió, así que Addon Shelf dejó de esperar. Mira en {0}: si el archivo no está, inténtalo de nuevo.",
    "refusal_damaged": "El archivo de este complemento está dañado; reinstala Addon Shelf. No se guardó ni se instaló nada.",
    "refusal_folder_missing": "La carpeta {0} no existe y no se pudo crear. No se guardó nada.",
    "refusal_disk_full": "El disco que contiene {0} está lleno. Libera espacio e inténtalo de nuevo.",
    "refusal_read_only": "Addon Shelf no puede escribir en {0}: la carpeta es de solo lectura. No se guardó nada.",
    "refusal_plugin_failed": "El complemento instalador falló al guardar el complemento. No se guardó nada. Inténtalo de nuevo.",
    "refusal_plugin_check_failed": "Addon Shelf no pudo comprobar si Minecraft está instalado: el complemento instalador falló. Inténtalo de nuevo o guarda el archivo.",
    # What the game-folder install placed, in words.
    "result_road_not_placed": "Sin colocar, porque Minecraft no tiene carpeta para ello:\n{0}",
    "result_kind_behavior": "paquete de comportamiento",
    "result_kind_resources": "paquete de recursos",
    "result_kind_skins": "paquete de aspectos",
    "result_kind_world": "mundo",
    "result_kind_template": "plantilla de mundo",
}

PT_BR = {
    "app_name": "Addon Shelf",
    "loading_text": "Carregando…",
    "menu_mods": "Complementos",
    "menu_instructions": "Como instalar",
    "menu_privacy": "Política de privacidade",
    "menu_settings": "Idioma",
    "menu_sound": "Som",
    "menu_subtitle": "Complementos para Minecraft",
    "mods_title": "Complementos",
    "descr_install": "Instalar",
    "descr_versions": "Versões compatíveis",
    "versions_title": "Versões compatíveis",
    "watch_ad_title": "Assistir a um anúncio curto?",
    "watch_ad_text": "Um anúncio curto mantém o Addon Shelf gratuito. Assista para continuar para a tela de instalação.",
    "watch_ad_yes": "Assistir",
    "watch_ad_no": "Agora não",
    "install_title": "Instalar",
    "install_auto": "Instalar automaticamente",
    "install_auto_hint": "Abre o complemento no Minecraft, que o importa sozinho.",
    "install_manual": "Salvar arquivo",
    "install_manual_hint": "Salva o complemento em {0} para você importar depois.",
    "install_policy": "Política de privacidade",
    "install_back": "Voltar",
    "install_rate": "Avalie-nos",
    "result_title": "Quase lá!",
    "result_text_manual": "Abra o Minecraft e importe “{0}” de {1}. Depois ative-o nas configurações do seu mundo.",
    "result_back_to_mods": "Voltar aos complementos",
    "saving_text": "Salvando o complemento…",
    "help_title": "Como instalar",
    "help_text": (
        "<b>1. Instalação automática</b>\n"
        "Abra um complemento, toque em Instalar e escolha Instalar automaticamente. O Addon Shelf envia o arquivo "
        "para o Minecraft, que abre e faz a importação sozinho. Aguarde a mensagem de importação concluída.\n\n"
        "<b>2. Ou salve o arquivo</b>\n"
        "Escolha Salvar arquivo para colocar o complemento na pasta Downloads. Abra a pasta no gerenciador de "
        "arquivos, toque no arquivo .mcpack ou .mcaddon e abra-o com o Minecraft. A importação acontece do mesmo "
        "jeito.\n\n"
        "<b>3. Ative o complemento</b>\n"
        "No Minecraft, toque em Jogar e depois no lápis ao lado do seu mundo (ou crie um mundo novo). Abra "
        "Pacotes de recursos ou Pacotes de comportamento, encontre o complemento em Disponíveis e toque em Ativar. "
        "Complementos que mudam criaturas ou adicionam blocos têm os dois tipos de pacote: ative os dois.\n\n"
        "<b>Bom saber</b>\n"
        "As mudanças nas criaturas valem para as que surgirem depois que o complemento for ativado. Se o "
        "Minecraft disser que um pacote precisa de uma versão mais nova, atualize o jogo na loja de aplicativos "
        "primeiro."
    ),
    "help_policy": "Política de privacidade",
    "privacy_title": "Política de privacidade",
    "privacy_text": (
        "O Addon Shelf é um catálogo gratuito de complementos para Minecraft. Esta política explica o que o app "
        "faz com informações sobre você.\n\n"
        "<b>Sem conta</b>\n"
        "Você pode usar todo o app sem criar uma conta. Não pedimos seu nome, e-mail nem qualquer outro dado "
        "pessoal.\n\n"
        "<b>As configurações ficam no seu dispositivo</b>\n"
        "O idioma e o som que você escolher ficam salvos apenas no seu dispositivo. Ao desinstalar o app, eles "
        "são apagados.\n\n"
        "<b>Publicidade</b>\n"
        "O app é mantido por anúncios. Nossos parceiros de publicidade podem usar o ID de publicidade do "
        "dispositivo, sua localização aproximada e informações sobre os anúncios exibidos para mostrar e medir "
        "anúncios. Você pode redefinir o ID de publicidade ou desativar os anúncios personalizados nas "
        "configurações do dispositivo a qualquer momento.\n\n"
        "<b>Arquivos</b>\n"
        "Os complementos são copiados para o Minecraft ou para a pasta Downloads somente quando você pede. O app "
        "não lê seus outros arquivos.\n\n"
        "<b>Crianças</b>\n"
        "O app não coleta intencionalmente dados pessoais de crianças.\n\n"
        "<b>Contato</b>\n"
        "A versão mais recente desta política está sempre em " + LINK + ". Dúvidas? Escreva para " + MAIL + ".\n\n"
        "O Addon Shelf não é um produto oficial do Minecraft e não é aprovado pela Mojang ou pela Microsoft nem "
        "associado a elas."
    ),
    "privacy_accept": "Aceitar",
    "message_ok": "OK",
    "language_title": "Idioma",
    "file_saved": "“{0}” foi salvo em {1}. Abra o Minecraft e importe-o dessa pasta.",
    "msg_not_installed": "O Minecraft não está instalado neste dispositivo. Instale-o pela loja ou escolha Salvar arquivo.",
    "msg_install_failed": "Não foi possível instalar o complemento. Tente novamente.",
    "msg_save_failed": "Não foi possível salvar o complemento. Verifique o espaço livre e a pasta de downloads e tente novamente.",
    "msg_review_unavailable": "Não é possível avaliar aqui. Você pode avaliar o Addon Shelf na loja de apps do seu celular.",
    "msg_settings_not_saved": "Não foi possível salvar suas configurações: {0}. Elas ficam mantidas nesta sessão.",
    "result_road_title_installed": "Instalado!",
    "result_road_pending": "Passando o complemento adiante…",
    "result_road_launcher": "O complemento foi para o {0}, que o importa no Minecraft. Quando a importação terminar, ative-o nas configurações do seu mundo.",
    "result_road_opener": "O complemento foi para o aplicativo com que a sua área de trabalho abre esse tipo de arquivo, que pode não ser o Minecraft. Se o Minecraft não o importar, volte e escolha Salvar arquivo.",
    "result_road_command": "O complemento foi para {0}. Se o Minecraft não o importar, volte e escolha Salvar arquivo.",
    "result_road_game_folder": "Colocado na pasta do Minecraft {1}:\n{0}\nNo Minecraft, ative os pacotes nas configurações do seu mundo.{2}",
    "result_road_game_folder_kept": "Já estava nesta versão ou em uma mais nova:\n{0}",
    "result_road_already_installed": "Já está na pasta do Minecraft {1} nesta versão ou em uma mais nova, então nada foi alterado:\n{0}{2}",
    "result_road_open_folder": "Abrir pasta",
    "install_fail_program_missing": "Não foi possível iniciar {0}. Escolha Salvar arquivo para importar o complemento você mesmo.",
    "install_fail_program_exited": "{0} terminou com o status {1}; o complemento pode estar faltando. Escolha Salvar arquivo para importá-lo você mesmo.",
    "install_fail_program_killed": "{0} foi interrompido pelo sinal {1}; o complemento pode estar faltando. Escolha Salvar arquivo para importá-lo você mesmo.",
    "install_fail_damaged": "O arquivo está danificado ou não tem nenhum pacote; nada foi instalado. Escolha Salvar arquivo para tentar no Minecraft.",
    "install_fail_no_space": "Não há espaço livre suficiente em {0}. Libere espaço nesse disco e tente novamente.",
    "install_fail_not_writable": "Não é possível gravar na pasta do Minecraft {0}. Escolha Salvar arquivo para importar o complemento você mesmo.",
    "install_fail_other": "Não foi possível instalar o complemento. Escolha Salvar arquivo para importá-lo você mesmo.",
    "ad_test_badge": "Anúncio de teste",
    "ad_close": "Fechar",
    "ad_continue": "Continuar para o app",
    "ad_reward_in": "Recompensa em {0} s",
    "ad_reward_earned": "Recompensa recebida!",
    "ad_sponsored": "Patrocinado",
    "saving_no_answer": "O instalador não respondeu, então o Addon Shelf parou de esperar. Veja em {0}: se o arquivo não estiver lá, tente novamente.",
    "refusal_damaged": "O arquivo deste complemento está danificado; reinstale o Addon Shelf. Nada foi salvo nem instalado.",
    "refusal_folder_missing": "A pasta {0} não existe e não pôde ser criada. Nada foi salvo.",
    "refusal_disk_full": "O disco que contém {0} está cheio. Libere espaço e tente novamente.",
    "refusal_read_only": "O Addon Shelf não pode gravar em {0}: a pasta é somente leitura. Nada foi salvo.",
    "refusal_plugin_failed": "O plugin de instalação falhou ao salvar o complemento. Nada foi salvo. Tente novamente.",
    "refusal_plugin_check_failed": "O Addon Shelf não conseguiu verificar se o Minecraft está instalado: o plugin de instalação falhou. Tente novamente ou salve o arquivo.",
    # What the game-folder install placed, in words.
    "result_road_not_placed": "Não colocado, pois o Minecraft não tem pasta para isso:\n{0}",
    "result_kind_behavior": "pacote de comportamento",
    "result_kind_resources": "pacote de recursos",
    "result_kind_skins": "pacote de skins",
    "result_kind_world": "mundo",
    "result_kind_template": "modelo de mundo",
}

DE = {
    "app_name": "Addon Shelf",
    "loading_text": "Wird geladen…",
    "menu_mods": "Add-ons",
    "menu_instructions": "So installierst du",
    "menu_privacy": "Datenschutzerklärung",
    "menu_settings": "Sprache",
    "menu_sound": "Ton",
    "menu_subtitle": "Add-ons für Minecraft",
    "mods_title": "Add-ons",
    "descr_install": "Installieren",
    "descr_versions": "Unterstützte Versionen",
    "versions_title": "Unterstützte Versionen",
    "watch_ad_title": "Kurze Werbung ansehen?",
    "watch_ad_text": "Eine kurze Werbung hält Addon Shelf kostenlos. Sieh sie dir an, um zur Installation zu gelangen.",
    "watch_ad_yes": "Ansehen",
    "watch_ad_no": "Nicht jetzt",
    "install_title": "Installieren",
    "install_auto": "Automatisch installieren",
    "install_auto_hint": "Öffnet das Add-on in Minecraft, das es selbst importiert.",
    "install_manual": "Datei speichern",
    "install_manual_hint": "Speichert das Add-on in {0}, damit du es selbst importieren kannst.",
    "install_policy": "Datenschutzerklärung",
    "install_back": "Zurück",
    "install_rate": "Bewerte uns",
    "result_title": "Fast geschafft!",
    "result_text_manual": "Öffne Minecraft und importiere „{0}“ aus {1}. Aktiviere es dann in den Einstellungen deiner Welt.",
    "result_back_to_mods": "Zurück zu den Add-ons",
    "saving_text": "Add-on wird gespeichert…",
    "help_title": "So installierst du",
    "help_text": (
        "<b>1. Automatisch installieren</b>\n"
        "Öffne ein Add-on, tippe auf „Installieren“ und wähle „Automatisch installieren“. Addon Shelf übergibt "
        "die Datei an Minecraft; das Spiel öffnet sich und importiert sie von selbst. Warte auf die Meldung, dass "
        "der Import erfolgreich war.\n\n"
        "<b>2. Oder die Datei speichern</b>\n"
        "Wähle „Datei speichern“, um das Add-on in deinem Download-Ordner abzulegen. Öffne den Ordner in deiner "
        "Dateiverwaltung, tippe auf die .mcpack- oder .mcaddon-Datei und öffne sie mit Minecraft. Der Import "
        "läuft genauso.\n\n"
        "<b>3. Add-on aktivieren</b>\n"
        "Tippe in Minecraft auf „Spielen“ und dann auf den Stift neben deiner Welt (oder erstelle eine neue "
        "Welt). Öffne „Ressourcenpakete“ oder „Verhaltenspakete“, suche das Add-on unter „Verfügbar“ und tippe "
        "auf „Aktivieren“. Add-ons, die Kreaturen ändern oder Blöcke hinzufügen, bestehen aus beiden "
        "Paketarten – aktiviere beide.\n\n"
        "<b>Gut zu wissen</b>\n"
        "Änderungen an Kreaturen gelten für alle, die nach dem Aktivieren erscheinen. Meldet Minecraft, dass ein "
        "Paket eine neuere Version braucht, aktualisiere zuerst das Spiel im App-Store."
    ),
    "help_policy": "Datenschutzerklärung",
    "privacy_title": "Datenschutzerklärung",
    "privacy_text": (
        "Addon Shelf ist ein kostenloser Katalog mit Add-ons für Minecraft. Diese Erklärung beschreibt, was die "
        "App mit Informationen über dich macht.\n\n"
        "<b>Kein Konto</b>\n"
        "Du kannst die ganze App ohne Konto nutzen. Wir fragen nicht nach deinem Namen, deiner E-Mail-Adresse "
        "oder anderen persönlichen Daten.\n\n"
        "<b>Einstellungen bleiben auf deinem Gerät</b>\n"
        "Deine gewählte Sprache und die Toneinstellung werden nur auf deinem Gerät gespeichert. Wenn du die App "
        "deinstallierst, werden sie gelöscht.\n\n"
        "<b>Werbung</b>\n"
        "Die App finanziert sich durch Werbung. Unsere Werbepartner können die Werbe-ID deines Geräts, deinen "
        "ungefähren Standort und Angaben zu den gezeigten Anzeigen nutzen, um Werbung auszuspielen und "
        "auszuwerten. Du kannst die Werbe-ID jederzeit in den Geräteeinstellungen zurücksetzen oder "
        "personalisierte Werbung abschalten.\n\n"
        "<b>Dateien</b>\n"
        "Add-ons werden nur auf deinen Wunsch an Minecraft übergeben oder in deinen Download-Ordner kopiert. Die "
        "App liest deine anderen Dateien nicht.\n\n"
        "<b>Kinder</b>\n"
        "Die App erhebt wissentlich keine personenbezogenen Daten von Kindern.\n\n"
        "<b>Kontakt</b>\n"
        "Die aktuelle Fassung dieser Erklärung findest du immer unter " + LINK + ". Fragen? Schreib uns an "
        + MAIL + ".\n\n"
        "Addon Shelf ist kein offizielles Minecraft-Produkt und weder von Mojang noch von Microsoft genehmigt "
        "oder mit ihnen verbunden."
    ),
    "privacy_accept": "Akzeptieren",
    "message_ok": "OK",
    "language_title": "Sprache",
    "file_saved": "„{0}“ wurde in {1} gespeichert. Öffne Minecraft und importiere es aus diesem Ordner.",
    "msg_not_installed": "Minecraft ist auf diesem Gerät nicht installiert. Installiere es aus dem Store oder wähle Datei speichern.",
    "msg_install_failed": "Das Add-on konnte nicht installiert werden. Bitte versuche es erneut.",
    "msg_save_failed": "Das Add-on konnte nicht gespeichert werden. Prüfe den freien Speicher und deinen Download-Ordner und versuche es erneut.",
    "msg_review_unavailable": "Bewerten ist hier nicht möglich. Du kannst Addon Shelf im App-Store auf deinem Handy bewerten.",
    "msg_settings_not_saved": "Deine Einstellungen konnten nicht gespeichert werden: {0}. Sie bleiben für diese Sitzung erhalten.",
    "result_road_title_installed": "Installiert!",
    "result_road_pending": "Das Add-on wird weitergegeben…",
    "result_road_launcher": "Das Add-on ging an {0}, das es in Minecraft importiert. Wenn der Import fertig ist, aktiviere das Add-on in den Einstellungen deiner Welt.",
    "result_road_opener": "Das Add-on ging an das Programm, mit dem dein Desktop solche Dateien öffnet, und das ist vielleicht nicht Minecraft. Wenn Minecraft es nicht importiert, geh zurück und wähle Datei speichern.",
    "result_road_command": "Das Add-on ging an {0}. Wenn Minecraft es nicht importiert, geh zurück und wähle Datei speichern.",
    "result_road_game_folder": "In den Minecraft-Ordner {1} gelegt:\n{0}\nAktiviere die Pakete in Minecraft in den Einstellungen deiner Welt.{2}",
    "result_road_game_folder_kept": "Schon in dieser oder einer neueren Version da:\n{0}",
    "result_road_already_installed": "Schon in dieser oder einer neueren Version im Minecraft-Ordner {1}, daher wurde nichts geändert:\n{0}{2}",
    "result_road_open_folder": "Ordner öffnen",
    "install_fail_program_missing": "{0} konnte nicht gestartet werden. Wähle Datei speichern und importiere das Add-on selbst.",
    "install_fail_program_exited": "{0} wurde mit Status {1} beendet, das Add-on fehlt vielleicht. Wähle Datei speichern und importiere es selbst.",
    "install_fail_program_killed": "{0} wurde durch Signal {1} beendet, das Add-on fehlt vielleicht. Wähle Datei speichern und importiere es selbst.",
    "install_fail_damaged": "Die Add-on-Datei ist beschädigt oder enthält kein Paket; nichts wurde installiert. Wähle Datei speichern und versuche es in Minecraft.",
    "install_fail_no_space": "Nicht genug freier Speicher in {0}. Schaffe Platz auf diesem Laufwerk und versuche es erneut.",
    "install_fail_not_writable": "In den Minecraft-Ordner {0} kann nicht geschrieben werden. Wähle Datei speichern und importiere das Add-on selbst.",
    "install_fail_other": "Das Add-on konnte nicht installiert werden. Wähle Datei speichern und importiere es selbst.",
    "ad_test_badge": "Testanzeige",
    "ad_close": "Schließen",
    "ad_continue": "Weiter zur App",
    "ad_reward_in": "Belohnung in {0} s",
    "ad_reward_earned": "Belohnung erhalten!",
    "ad_sponsored": "Gesponsert",
    "saving_no_answer": "Das Installationsprogramm hat nicht geantwortet, deshalb wartet Addon Shelf nicht länger. Sieh in {0} nach: Wenn die Datei fehlt, versuche es erneut.",
    "refusal_damaged": "Die Datei dieses Add-ons ist beschädigt; installiere Addon Shelf neu. Es wurde nichts gespeichert oder installiert.",
    "refusal_folder_missing": "Der Ordner {0} existiert nicht und konnte nicht angelegt werden. Es wurde nichts gespeichert.",
    "refusal_disk_full": "Der Datenträger mit {0} ist voll. Gib Speicher frei und versuche es erneut.",
    "refusal_read_only": "Addon Shelf darf nicht in {0} schreiben: Der Ordner ist schreibgeschützt. Es wurde nichts gespeichert.",
    "refusal_plugin_failed": "Das Installations-Plugin ist beim Speichern des Add-ons ausgefallen. Es wurde nichts gespeichert. Bitte versuche es erneut.",
    "refusal_plugin_check_failed": "Addon Shelf konnte nicht prüfen, ob Minecraft installiert ist: Das Installations-Plugin ist ausgefallen. Versuche es erneut oder speichere stattdessen die Datei.",
    # What the game-folder install placed, in words.
    "result_road_not_placed": "Nicht abgelegt, weil Minecraft keinen Ordner dafür hat:\n{0}",
    "result_kind_behavior": "Verhaltenspaket",
    "result_kind_resources": "Ressourcenpaket",
    "result_kind_skins": "Skinpaket",
    "result_kind_world": "Welt",
    "result_kind_template": "Weltvorlage",
}

TABLES = {"en": EN, "ru": RU, "es": ES, "pt-BR": PT_BR, "de": DE}

# The desktop's own texts, where the phone's would say what is not true there:
# a pointer is clicked, the game comes from the Minecraft launcher for Linux
# (or only its game folder is there), the user's data lies in the XDG folders
# and stays when the package is removed, the ads are the app's own test ads.
# The desktop host asks for KEY + DESKTOP_SUFFIX first; the plain keys stay
# the phone's.
DESKTOP_SUFFIX = "_desktop"

# Paragraphs (separated by a blank line) of the phone's privacy text that the
# desktop tells otherwise: where the data is, the advertising, the files.
PRIVACY_PARAGRAPHS = 8
PRIVACY_DESKTOP_AT = (2, 3, 4)

DESKTOP = {
    "en": {
        "help_text": (
            "<b>1. Install automatically</b>\n"
            "Open a mod, click Install and choose Install automatically. Addon Shelf hands the file to the "
            "Minecraft launcher for Linux, which imports it by itself; if only the launcher's game folder is "
            "there, the add-on is unpacked straight into that folder. The screen then tells you where it went.\n\n"
            "<b>2. Or save the file</b>\n"
            "Choose Save file to put the add-on into your download folder. Open the folder in your file manager "
            "and open the .mcpack or .mcaddon file with the Minecraft launcher, which imports it the same way.\n\n"
            "<b>3. Activate the add-on</b>\n"
            "Start Minecraft in the launcher, click Play, then the pencil next to your world (or create a new "
            "world). Open Resource Packs or Behavior Packs, find the add-on under Available and click Activate. "
            "Add-ons that change mobs or add blocks come with both kinds of pack: activate both.\n\n"
            "<b>Good to know</b>\n"
            "Changes to mobs apply to mobs that spawn after the add-on is active. If Minecraft says a pack needs "
            "a newer version, install a newer version of the game in the launcher first. No launcher yet? "
            "Install it from Flathub (io.mrarm.mcpelauncher), or choose Save file."
        ),
        "privacy_text": (
            "<b>Your data stays on this computer</b>\n"
            "Your language, sound and window settings are saved only on this computer, in "
            "~/.local/share/addonshelf. The app keeps its log in ~/.local/state/addonshelf and the copies of "
            "add-ons it prepares for an install in ~/.cache/addonshelf. Removing the package leaves these "
            "folders, as removing any Debian package leaves its users' data: delete them to remove everything.",
            "<b>Advertising</b>\n"
            "The app is paid for by ads. This version shows test ads only, made by the app itself: no "
            "advertising network is contacted, and nothing about you or this computer is sent for them. A click "
            "on an ad is only noted in the app's log.",
            "<b>Files</b>\n"
            "Add-ons go to the Minecraft launcher, its game folder or your download folder only when you ask for "
            "it. Apart from looking for the launcher and for the packs already in its game folder, the app "
            "doesn't read your files.",
        ),
        "msg_review_unavailable": "There is no app store on this computer to rate Addon Shelf in. Thank you for wanting to!",
        "install_auto_hint": "Hands the add-on to the Minecraft launcher, or unpacks it straight into the game's folder.",
        "msg_not_installed": "Minecraft was not found. Install the Minecraft launcher for Linux (Flathub: io.mrarm.mcpelauncher), or choose Save file.",
    },
    "ru": {
        "help_text": (
            "<b>1. Автоматическая установка</b>\n"
            "Откройте мод, щёлкните «Установить» и выберите «Установить автоматически». Addon Shelf передаст "
            "файл лаунчеру Minecraft для Linux, и тот сам импортирует дополнение; если есть только папка игры "
            "лаунчера, дополнение распакуется прямо в неё. Затем на экране будет видно, куда оно попало.\n\n"
            "<b>2. Или сохраните файл</b>\n"
            "Выберите «Сохранить файл», чтобы поместить дополнение в папку загрузок. Откройте папку в файловом "
            "менеджере и откройте файл .mcpack или .mcaddon с помощью лаунчера Minecraft — он импортирует его "
            "так же.\n\n"
            "<b>3. Включите дополнение</b>\n"
            "Запустите Minecraft в лаунчере, щёлкните «Играть», затем значок карандаша рядом с миром (или "
            "создайте новый мир). Откройте «Наборы ресурсов» или «Наборы параметров поведения», найдите "
            "дополнение в разделе «Доступные» и щёлкните «Активировать». У дополнений, которые меняют мобов или "
            "добавляют блоки, есть наборы обоих типов — включите оба.\n\n"
            "<b>Полезно знать</b>\n"
            "Изменения мобов действуют на тех мобов, которые появились после включения дополнения. Если "
            "Minecraft сообщает, что набору нужна более новая версия, сначала установите в лаунчере более новую "
            "версию игры. Лаунчера ещё нет? Установите его из Flathub (io.mrarm.mcpelauncher) или выберите "
            "«Сохранить файл»."
        ),
        "privacy_text": (
            "<b>Данные остаются на этом компьютере</b>\n"
            "Настройки языка, звука и окна сохраняются только на этом компьютере, в ~/.local/share/addonshelf. "
            "Журнал приложение ведёт в ~/.local/state/addonshelf, а копии дополнений, подготовленные к "
            "установке, хранит в ~/.cache/addonshelf. При удалении пакета эти папки остаются, как остаются "
            "данные пользователей при удалении любого пакета Debian: удалите их, чтобы стереть всё.",
            "<b>Реклама</b>\n"
            "Приложение существует за счёт рекламы. Эта версия показывает только тестовую рекламу, которую "
            "создаёт само приложение: оно не обращается к рекламным сетям и ничего не отправляет о вас или об "
            "этом компьютере. Щелчок по объявлению лишь записывается в журнал приложения.",
            "<b>Файлы</b>\n"
            "Дополнения попадают в лаунчер Minecraft, в его папку игры или в папку загрузок только по вашему "
            "запросу. Кроме поиска лаунчера и наборов, которые уже лежат в его папке игры, приложение не читает "
            "ваши файлы.",
        ),
        "msg_review_unavailable": "На этом компьютере нет магазина приложений, где можно оценить Addon Shelf. Спасибо, что хотели это сделать!",
        "install_auto_hint": "Передаёт дополнение лаунчеру Minecraft или распаковывает его прямо в папку игры.",
        "msg_not_installed": "Minecraft не найден. Установите лаунчер Minecraft для Linux (Flathub: io.mrarm.mcpelauncher) или выберите «Сохранить файл».",
    },
    "es": {
        "help_text": (
            "<b>1. Instalación automática</b>\n"
            "Abre un complemento, haz clic en Instalar y elige Instalar automáticamente. Addon Shelf pasa el "
            "archivo al lanzador de Minecraft para Linux, que lo importa solo; si solo está la carpeta del juego "
            "del lanzador, el complemento se descomprime directamente en ella. Después, la pantalla te dice "
            "adónde fue.\n\n"
            "<b>2. O guarda el archivo</b>\n"
            "Elige Guardar archivo para dejar el complemento en tu carpeta de descargas. Abre la carpeta con tu "
            "gestor de archivos y abre el archivo .mcpack o .mcaddon con el lanzador de Minecraft, que lo "
            "importa igual.\n\n"
            "<b>3. Activa el complemento</b>\n"
            "Inicia Minecraft en el lanzador, haz clic en Jugar y luego en el lápiz junto a tu mundo (o crea un "
            "mundo nuevo). Abre Paquetes de recursos o Paquetes de comportamiento, busca el complemento en "
            "Disponibles y haz clic en Activar. Los complementos que cambian criaturas o añaden bloques traen "
            "los dos tipos de paquete: activa ambos.\n\n"
            "<b>Bueno saberlo</b>\n"
            "Los cambios en las criaturas se aplican a las que aparecen después de activar el complemento. Si "
            "Minecraft indica que un paquete necesita una versión más reciente, instala primero una versión más "
            "nueva del juego en el lanzador. ¿Aún no tienes el lanzador? Instálalo desde Flathub "
            "(io.mrarm.mcpelauncher) o elige Guardar archivo."
        ),
        "privacy_text": (
            "<b>Tus datos se quedan en este ordenador</b>\n"
            "Los ajustes de idioma, sonido y ventana se guardan solo en este ordenador, en "
            "~/.local/share/addonshelf. La aplicación guarda su registro en ~/.local/state/addonshelf y las "
            "copias de los complementos que prepara para instalar en ~/.cache/addonshelf. Al quitar el paquete, "
            "estas carpetas se quedan, como se quedan los datos de los usuarios al quitar cualquier paquete de "
            "Debian: bórralas para eliminarlo todo.",
            "<b>Publicidad</b>\n"
            "La aplicación se financia con anuncios. Esta versión solo muestra anuncios de prueba que crea la "
            "propia aplicación: no se contacta con ninguna red publicitaria ni se envía nada sobre ti o este "
            "ordenador. Un clic en un anuncio solo se anota en el registro de la aplicación.",
            "<b>Archivos</b>\n"
            "Los complementos van al lanzador de Minecraft, a su carpeta del juego o a tu carpeta de descargas "
            "solo cuando tú lo pides. Aparte de buscar el lanzador y los paquetes que ya están en su carpeta del "
            "juego, la aplicación no lee tus archivos.",
        ),
        "msg_review_unavailable": "En este ordenador no hay una tienda de aplicaciones donde valorar Addon Shelf. ¡Gracias por querer hacerlo!",
        "install_auto_hint": "Pasa el complemento al lanzador de Minecraft o lo descomprime directamente en la carpeta del juego.",
        "msg_not_installed": "No se encontró Minecraft. Instala el lanzador de Minecraft para Linux (Flathub: io.mrarm.mcpelauncher) o elige Guardar archivo.",
    },
    "pt-BR": {
        "help_text": (
            "<b>1. Instalação automática</b>\n"
            "Abra um complemento, clique em Instalar e escolha Instalar automaticamente. O Addon Shelf passa o "
            "arquivo para o inicializador do Minecraft para Linux, que faz a importação sozinho; se houver só a "
            "pasta do jogo do inicializador, o complemento é descompactado direto nela. Depois, a tela mostra "
            "para onde ele foi.\n\n"
            "<b>2. Ou salve o arquivo</b>\n"
            "Escolha Salvar arquivo para colocar o complemento na sua pasta de downloads. Abra a pasta no "
            "gerenciador de arquivos e abra o arquivo .mcpack ou .mcaddon com o inicializador do Minecraft, que "
            "faz a importação do mesmo jeito.\n\n"
            "<b>3. Ative o complemento</b>\n"
            "Inicie o Minecraft no inicializador, clique em Jogar e depois no lápis ao lado do seu mundo (ou crie "
            "um mundo novo). Abra Pacotes de recursos ou Pacotes de comportamento, encontre o complemento em "
            "Disponíveis e clique em Ativar. Complementos que mudam criaturas ou adicionam blocos têm os dois "
            "tipos de pacote: ative os dois.\n\n"
            "<b>Bom saber</b>\n"
            "As mudanças nas criaturas valem para as que surgirem depois que o complemento for ativado. Se o "
            "Minecraft disser que um pacote precisa de uma versão mais nova, instale primeiro uma versão mais "
            "nova do jogo no inicializador. Ainda não tem o inicializador? Instale-o pelo Flathub "
            "(io.mrarm.mcpelauncher) ou escolha Salvar arquivo."
        ),
        "privacy_text": (
            "<b>Seus dados ficam neste computador</b>\n"
            "As configurações de idioma, som e janela ficam salvas apenas neste computador, em "
            "~/.local/share/addonshelf. O app guarda o registro dele em ~/.local/state/addonshelf e as cópias "
            "dos complementos que prepara para instalar em ~/.cache/addonshelf. Ao remover o pacote, essas "
            "pastas continuam lá, como os dados dos usuários continuam ao remover qualquer pacote Debian: "
            "apague-as para remover tudo.",
            "<b>Publicidade</b>\n"
            "O app é mantido por anúncios. Esta versão mostra apenas anúncios de teste, criados pelo próprio "
            "app: nenhuma rede de publicidade é contatada e nada sobre você ou este computador é enviado. Um "
            "clique em um anúncio fica anotado apenas no registro do app.",
            "<b>Arquivos</b>\n"
            "Os complementos vão para o inicializador do Minecraft, para a pasta do jogo dele ou para a sua "
            "pasta de downloads somente quando você pede. Além de procurar o inicializador e os pacotes que já "
            "estão na pasta do jogo dele, o app não lê seus arquivos.",
        ),
        "msg_review_unavailable": "Neste computador não há uma loja de apps onde avaliar o Addon Shelf. Obrigado por querer avaliar!",
        "install_auto_hint": "Passa o complemento para o inicializador do Minecraft ou o descompacta direto na pasta do jogo.",
        "msg_not_installed": "O Minecraft não foi encontrado. Instale o inicializador do Minecraft para Linux (Flathub: io.mrarm.mcpelauncher) ou escolha Salvar arquivo.",
    },
    "de": {
        "help_text": (
            "<b>1. Automatisch installieren</b>\n"
            "Öffne ein Add-on, klicke auf „Installieren“ und wähle „Automatisch installieren“. Addon Shelf "
            "übergibt die Datei an den Minecraft-Launcher für Linux, der sie von selbst importiert; gibt es nur "
            "den Spielordner des Launchers, wird das Add-on direkt dort hinein entpackt. Danach zeigt dir der "
            "Bildschirm, wohin es ging.\n\n"
            "<b>2. Oder die Datei speichern</b>\n"
            "Wähle „Datei speichern“, um das Add-on in deinem Download-Ordner abzulegen. Öffne den Ordner in "
            "deiner Dateiverwaltung und öffne die .mcpack- oder .mcaddon-Datei mit dem Minecraft-Launcher; der "
            "Import läuft genauso.\n\n"
            "<b>3. Add-on aktivieren</b>\n"
            "Starte Minecraft im Launcher, klicke auf „Spielen“ und dann auf den Stift neben deiner Welt (oder "
            "erstelle eine neue Welt). Öffne „Ressourcenpakete“ oder „Verhaltenspakete“, suche das Add-on unter "
            "„Verfügbar“ und klicke auf „Aktivieren“. Add-ons, die Kreaturen ändern oder Blöcke hinzufügen, "
            "bestehen aus beiden Paketarten – aktiviere beide.\n\n"
            "<b>Gut zu wissen</b>\n"
            "Änderungen an Kreaturen gelten für alle, die nach dem Aktivieren erscheinen. Meldet Minecraft, dass "
            "ein Paket eine neuere Version braucht, installiere zuerst eine neuere Version des Spiels im "
            "Launcher. Noch kein Launcher? Installiere ihn von Flathub (io.mrarm.mcpelauncher) oder wähle "
            "„Datei speichern“."
        ),
        "privacy_text": (
            "<b>Deine Daten bleiben auf diesem Computer</b>\n"
            "Deine Einstellungen für Sprache, Ton und Fenster werden nur auf diesem Computer gespeichert, in "
            "~/.local/share/addonshelf. Ihr Protokoll führt die App in ~/.local/state/addonshelf, und die Kopien "
            "der Add-ons, die sie für eine Installation vorbereitet, liegen in ~/.cache/addonshelf. Wird das "
            "Paket entfernt, bleiben diese Ordner erhalten, wie bei jedem Debian-Paket die Daten seiner Nutzer: "
            "Lösche sie, um alles zu entfernen.",
            "<b>Werbung</b>\n"
            "Die App finanziert sich durch Werbung. Diese Version zeigt nur Testanzeigen, die die App selbst "
            "erzeugt: Kein Werbenetzwerk wird kontaktiert, und nichts über dich oder diesen Computer wird dafür "
            "gesendet. Ein Klick auf eine Anzeige wird nur im Protokoll der App vermerkt.",
            "<b>Dateien</b>\n"
            "Add-ons gehen nur auf deinen Wunsch an den Minecraft-Launcher, in seinen Spielordner oder in deinen "
            "Download-Ordner. Abgesehen von der Suche nach dem Launcher und den Paketen, die schon in seinem "
            "Spielordner liegen, liest die App deine Dateien nicht.",
        ),
        "msg_review_unavailable": "Auf diesem Computer gibt es keinen App-Store, in dem du Addon Shelf bewerten kannst. Danke, dass du es wolltest!",
        "install_auto_hint": "Gibt das Add-on an den Minecraft-Launcher weiter oder entpackt es direkt in den Ordner des Spiels.",
        "msg_not_installed": "Minecraft wurde nicht gefunden. Installiere den Minecraft-Launcher für Linux (Flathub: io.mrarm.mcpelauncher) oder wähle Datei speichern.",
    },
}


def desktop_privacy(phone, paragraphs):
    """The phone's policy with the paragraphs the desktop tells otherwise replaced."""
    parts = phone.split("\n\n")
    if len(parts) != PRIVACY_PARAGRAPHS or len(paragraphs) != len(PRIVACY_DESKTOP_AT):
        raise SystemExit("locales: the privacy text no longer has the paragraphs the desktop replaces")
    for at, text in zip(PRIVACY_DESKTOP_AT, paragraphs):
        parts[at] = text
    return "\n\n".join(parts)


def desktop_texts(code):
    """KEY + DESKTOP_SUFFIX -> text for one language."""
    texts = dict(DESKTOP[code])
    texts["privacy_text"] = desktop_privacy(TABLES[code]["privacy_text"], texts["privacy_text"])
    for key in texts:
        if key not in EN:
            raise SystemExit("locales: a desktop text for %s, which has no phone text" % key)
    return {key + DESKTOP_SUFFIX: text for key, text in texts.items()}


def table(code):
    """The app's own texts in one language: read at start."""
    t = dict(TABLES[code])
    missing_desktop = set(DESKTOP["en"]) - set(DESKTOP[code])
    if missing_desktop:
        raise SystemExit("locales: %s lacks desktop texts for %s" % (code, sorted(missing_desktop)))
    t.update(desktop_texts(code))
    missing = set(EN) - set(t)
    if missing:
        raise SystemExit("locales: %s lacks %s" % (code, sorted(missing)))
    return t


def mod_texts(code, mod_count):
    """The texts that grow with the catalogue (a versions text per mod), in
    a table of their own (locales/mods/<code>.json) that the app reads off
    the first frame's path."""
    if len(VERSIONS) < mod_count:
        raise SystemExit("locales: need a VERSIONS entry for each of the %d mods" % mod_count)
    t = {}
    for k in range(mod_count):
        lo, hi, tested = VERSIONS[k]
        t["versions_%d" % (k + 1)] = VERSION_LINE[code].format(lo=lo, hi=hi, t=tested)
    return t
