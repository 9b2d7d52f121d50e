// The texts of the support-link page in its four locales, and which of them read right to left.
import { productDisplayName } from "../lib/productName";

export const supportLocales = ["en", "ar", "fr", "7alabi"] as const;
export type SupportLocale = (typeof supportLocales)[number];

/** The switcher's button text of each locale, in the switcher's order. */
export const localeButtonLabels: Readonly<Record<SupportLocale, string>> = { en: "EN", ar: "عربي", fr: "FR", "7alabi": "حلبي" };

/** The language tag a locale's container carries; the dialect is written as Arabic. */
export const localeLanguageTags: Readonly<Record<SupportLocale, string>> = { en: "en", ar: "ar", fr: "fr", "7alabi": "ar-SY" };

export interface SupportStrings {
  hello(name: string): string;
  tellUs: string;
  addVisuals: string;
  screenshots: string;
  oneLastThing: string;
  helpCategorize: string;
  placeholder: string;
  tapUpload: string;
  extraNotes: string;
  submit: string;
  submitted: string;
  ticketAdded: string;
  importance: string;
  poweredBy(org: string): string;
  notFound: string;
  notFoundSub: string;
  /** Said in place of the success view when the ticket could not be kept on this device. */
  notSaved: string;
  // Names of the controls that show only an icon.
  back: string;
  next: string;
  heart(count: number): string;
  removeFile(name: string): string;
  /** Only "question" and "other" are translated; the others show their own label. */
  cat: Readonly<Partial<Record<"mood" | "energy" | "sleep" | "question" | "other", string>>>;
}

const rightToLeftEmbedding = "\u202B";

export const supportStrings: Readonly<Record<SupportLocale, SupportStrings>> = {
  en: {
    hello: (name) => `Hello ${name}!`,
    tellUs: "tell us what happened",
    addVisuals: "add visuals",
    screenshots: "screenshots or recordings",
    oneLastThing: "one last thing",
    helpCategorize: "help us categorize",
    placeholder: "What's going on? Describe what happened, what you expected, and anything that might help us understand...",
    tapUpload: "tap to upload",
    extraNotes: "extra notes, steps to reproduce...",
    submit: "Submit",
    submitted: "Submitted!",
    ticketAdded: "your ticket has been added below",
    importance: "how important is this?",
    poweredBy: (org) => `Powered by ${productDisplayName} · ${org}`,
    notFound: "404",
    notFoundSub: "This support link doesn't exist.",
    notSaved: "Your ticket was not saved on this device. Please try again.",
    back: "Back",
    next: "Next",
    heart: (count) => `${count} of 5`,
    removeFile: (name) => `Remove ${name}`,
    cat: { question: "Question", other: "Other" },
  },
  ar: {
    hello: (name) => `${rightToLeftEmbedding}${name} أهلاً!`,
    tellUs: "أخبرنا ماذا حصل",
    addVisuals: "أضف صوراً",
    screenshots: "لقطات شاشة أو تسجيلات",
    oneLastThing: "شيء أخير",
    helpCategorize: "ساعدنا في التصنيف",
    placeholder: "ما الذي يحدث؟ صف ما حدث، ما كنت تتوقعه...",
    tapUpload: "اضغط للرفع",
    extraNotes: "ملاحظات إضافية...",
    submit: "إرسال",
    submitted: "تم الإرسال!",
    ticketAdded: "تمت إضافة تذكرتك أدناه",
    importance: "ما مدى أهمية هذا؟",
    poweredBy: (org) => `${org} · مدعوم من ${productDisplayName}`,
    notFound: "404",
    notFoundSub: "هذا الرابط غير موجود.",
    notSaved: "لم تُحفظ تذكرتك على هذا الجهاز. حاول مرة أخرى.",
    back: "رجوع",
    next: "التالي",
    heart: (count) => `${count} من 5`,
    removeFile: (name) => `إزالة ${name}`,
    cat: { question: "سؤال", other: "أخرى" },
  },
  fr: {
    hello: (name) => `Bonjour ${name} !`,
    tellUs: "dites-nous ce qui s’est passé",
    addVisuals: "ajoutez des visuels",
    screenshots: "captures d’écran ou enregistrements",
    oneLastThing: "une dernière chose",
    helpCategorize: "aidez-nous à catégoriser",
    placeholder: "Que se passe-t-il ? Décrivez ce qui s’est passé, ce que vous attendiez...",
    tapUpload: "touchez pour télécharger",
    extraNotes: "notes supplémentaires, étapes à reproduire...",
    submit: "Envoyer",
    submitted: "Envoyé !",
    ticketAdded: "votre ticket a été ajouté ci-dessous",
    importance: "quelle importance ?",
    poweredBy: (org) => `Propulsé par ${productDisplayName} · ${org}`,
    notFound: "404",
    notFoundSub: "Ce lien de support n’existe pas.",
    notSaved: "Votre ticket n’a pas été enregistré sur cet appareil. Réessayez.",
    back: "Retour",
    next: "Suivant",
    heart: (count) => `${count} sur 5`,
    removeFile: (name) => `Retirer ${name}`,
    cat: { question: "Question", other: "Autre" },
  },
  "7alabi": {
    hello: (name) => `هلا والله يا ${name}!`,
    tellUs: "قلنا شو صار معك يا زلمي",
    addVisuals: "حط صور",
    screenshots: "تصوير شاشة أو فيديو",
    oneLastThing: "آخر شي بس",
    helpCategorize: "ساعدنا نعرف شو المشكلة",
    placeholder: "شو القصة؟ احكيلنا شو صار وشو كنت عم تتوقع...",
    tapUpload: "اضغط هون ارفع",
    extraNotes: "إذا بدك تزيد شي...",
    submit: "ابعت",
    submitted: "راحت عالخط!",
    ticketAdded: "التذكرة تسجلت تحت",
    importance: "أديش مهم هالشي؟",
    poweredBy: (org) => `${org} · معكن دايماً يا حبايب`,
    notFound: "404",
    notFoundSub: "هالرابط ما إلو وجود يا زلمي.",
    notSaved: "ما انحفظت التذكرة عهالجهاز، جرّب كمان مرة.",
    back: "رجاع",
    next: "لقدام",
    heart: (count) => `${count} من 5`,
    removeFile: (name) => `شيل ${name}`,
    cat: { question: "سؤال", other: "غيرو" },
  },
};

export function isRightToLeft(locale: SupportLocale): boolean {
  return locale === "ar" || locale === "7alabi";
}
